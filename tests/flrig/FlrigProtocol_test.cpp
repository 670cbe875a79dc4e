// The flrig port's protocol layers without a socket: XML-RPC calls as flrig's clients write
// them (hamlib's flrig backend, fldigi's XmlRpc++, Python's xmlrpc.client) and the malformed
// bodies the parser must refuse, the strict HTTP request reader, the answers' shape as
// XmlRpc++ writes it, the parameter checks and flrig's mode names.

#include <gtest/gtest.h>

#include "flrig/FlrigCommands.h"
#include "flrig/FlrigMethods.h"
#include "flrig/HttpFraming.h"
#include "flrig/XmlRpc.h"
#include "rig/ModeTable.h"

namespace olvane::flrig {
namespace {

// Turns a parsed value into short tagged text, so each case compares a single string. Integers and
// booleans both print the integer field under different tags. Arrays join their items with commas
// inside brackets, and structs join name=value pairs inside braces.
std::string Describe(const Value& v) {
    switch (v.type) {
        case Value::Type::Nil:
            return "nil";
        case Value::Type::Int:
            return "i:" + std::to_string(v.integer);
        case Value::Type::Bool:
            // A boolean keeps its value in the integer field, so "<boolean>1</boolean>" prints as
            // b:1 and stays distinct from i:1.
            return "b:" + std::to_string(v.integer);
        case Value::Type::Double:
            // Twelve significant digits in 'g' form drop trailing zeros. fldigi's
            // "14074000.000000" therefore prints as d:14074000, and 7074000.5 would print as
            // d:7074000.5.
            return "d:" + QString::number(v.number, 'g', 12).toStdString();
        case Value::Type::String:
            return "s:" + v.text.toStdString();
        case Value::Type::Array: {
            std::string out = "[";
            // The size test works because out is exactly "[" before the first item. So the first
            // item gets no comma and later ones do, giving for example [s:1,i:2]; an empty array
            // prints [].
            for (const Value& item : v.items) out += (out.size() > 1 ? "," : "") + Describe(item);
            return out + "]";
        }
        case Value::Type::Struct: {
            std::string out = "{";
            for (size_t i = 0; i < v.items.size(); ++i)
                out += (i ? "," : "") + v.names[i].toStdString() + "=" + Describe(v.items[i]);
            return out + "}";
        }
    }
    // Reached only when type holds something outside the listed kinds; it also gives the function
    // a return on every path.
    return "?";
}

// "method(param;param)" or "error".
std::string DescribeBody(const QByteArray& body) {
    // Any refusal becomes the single word "error". A case that expected a call then fails with
    // that word beside the expected text, while the error message itself is not checked here.
    QString error;
    const auto call = ParseCall(body, &error);
    if (!call) return "error";
    std::string out = call->method.toStdString() + "(";
    // Parameters are separated by ";" while array items use ",". Two parameters (s:1;s:2)
    // therefore cannot be mistaken for one array [s:1,s:2].
    for (size_t i = 0; i < call->params.size(); ++i)
        out += (i ? ";" : "") + Describe(call->params[i]);
    return out + ")";
}

// Frames a call the way XmlRpc++ and hamlib write it: an XML declaration, CRLF line ends and the
// method name on its own line. With no params the call has no params element at all, which the
// parser must take as a call with no arguments.
QByteArray CallOf(const QByteArray& method, const QByteArray& params = {}) {
    return "<?xml version=\"1.0\"?>\r\n<methodCall><methodName>" + method + "</methodName>\r\n" +
           params + "</methodCall>\r\n";
}

// The value text is inserted unescaped. Callers pass either a typed element such as "<i4>2</i4>"
// or bare text, which XML-RPC reads as a string.
QByteArray Param(const QByteArray& value) {
    return "<params><param><value>" + value + "</value></param></params>";
}

// Each body comes from a real client shape or an edge of the grammar, and its expected description
// pins both the method name and every parameter's type and value.
TEST(FlrigXmlRpc, ReadsTheCallsClientsSend) {
    const struct {
        QByteArray body;
        const char* call;
    } cases[] = {
        // hamlib 4.5's flrig backend, with its processing instruction that is not well-formed.
        {"<?xml version=\"1.0\"?>\r\n<?clientid=\"hamlib(54925)\"?>\r\n<methodCall><methodName>"
         "rig.set_ptt</methodName>\r\n<params><param><value><i4>1</i4></value></param></params>"
         "</methodCall>\r\n",
         "rig.set_ptt(i:1)"},
        {CallOf("rig.get_vfoA"), "rig.get_vfoA()"},
        {CallOf("rig.set_vfoA", Param("<double>7074000</double>")), "rig.set_vfoA(d:7074000)"},
        {CallOf("rig.set_modeA", Param("CW")), "rig.set_modeA(s:CW)"},
        // fldigi (XmlRpc++).
        {CallOf("rig.set_vfo", Param("<double>14074000.000000</double>")),
         "rig.set_vfo(d:14074000)"},
        {CallOf("rig.set_bw", Param("<i4>2</i4>")), "rig.set_bw(i:2)"},
        // Python's xmlrpc.client: blanks and line ends between the elements.
        {"<?xml version='1.0'?>\n<methodCall>\n<methodName>rig.set_mode</methodName>\n<params>\n"
         "<param>\n<value><string>USB</string></value>\n</param>\n</params>\n</methodCall>\n",
         "rig.set_mode(s:USB)"},
        {CallOf("rig.set_ptt", Param("<int>0</int>")), "rig.set_ptt(i:0)"},
        {CallOf("rig.set_ptt", Param("<boolean>1</boolean>")), "rig.set_ptt(b:1)"},
        {CallOf("rig.set_ptt", Param("  <i4> 1 </i4>  ")), "rig.set_ptt(i:1)"},
        {CallOf("x", Param("<i8>8589934592</i8>")), "x(i:8589934592)"},
        {CallOf("x", "<params/>"), "x()"},
        {CallOf("x", "<params></params>"), "x()"},
        // A bare value is a string, blanks and all; entities and CDATA as XML has them.
        {CallOf("x", Param(" a b ")), "x(s: a b )"},
        {CallOf("x", Param("")), "x(s:)"},
        {CallOf("x", Param("&lt;A&amp;B&gt;")), "x(s:<A&B>)"},
        {CallOf("x", Param("<![CDATA[<raw>]]>")), "x(s:<raw>)"},
        {CallOf("x", Param("<string></string>")), "x(s:)"},
        {CallOf("x", Param("<nil/>")), "x(nil)"},
        {CallOf("x", Param("<array><data><value>1</value><value><i4>2</i4></value></data>"
                           "</array>")),
         "x([s:1,i:2])"},
        {CallOf("x", Param("<array><data></data></array>")), "x([])"},
        {CallOf("x", Param("<struct><member><name>a</name><value><i4>1</i4></value></member>"
                           "</struct>")),
         "x({a=i:1})"},
        {CallOf("x",
                "<params><param><value>1</value></param><param><value>2</value></param>"
                "</params>"),
         "x(s:1;s:2)"},
        {"<!-- before --><methodCall><methodName>x</methodName><!-- in --></methodCall>", "x()"},
        {"<methodCall><methodName> rig.get_AB </methodName></methodCall>", "rig.get_AB()"},
    };
    // The raw body goes into the failure message, so a failing case shows which input it was.
    for (const auto& c : cases) EXPECT_EQ(DescribeBody(c.body), c.call) << c.body.toStdString();
}

TEST(FlrigXmlRpc, RefusesMalformedBodies) {
    // Builds a value nested kMaxDepth + 1 arrays deep, one level beyond the limit; with a
    // kMaxDepth of 2, for example, each loop adds three levels. The closing loop mirrors the
    // opening one, so the XML stays well-formed and only the depth can make it fail.
    QByteArray deep = "<value>";
    for (int i = 0; i <= kMaxDepth; ++i) deep += "<array><data><value>";
    deep += "1";
    for (int i = 0; i <= kMaxDepth; ++i) deep += "</value></data></array>";
    deep += "</value>";
    // Every body here must be refused. The list covers truncation, wrong root elements, bad method
    // names, an overlong name of 300 bytes, misplaced text, mixed or repeated values, numbers out
    // of range or unparsable, unknown types, incomplete arrays and structs, entities, a DOCTYPE,
    // trailing content, a NUL byte and a UTF-16 byte-order mark.
    const QByteArray cases[] = {
        "",
        "   ",
        "not xml",
        "<methodCall>",
        "<methodCall><methodName>x</methodName>",  // cut short
        "<methodResponse><params/></methodResponse>",
        "<methodCall></methodCall>",
        "<methodCall><params/></methodCall>",
        CallOf(""),
        CallOf("   "),
        CallOf("rig get"),
        CallOf("rig.<b/>get"),
        CallOf(QByteArray(300, 'x')),
        CallOf("x", "<params>text</params>"),
        CallOf("x", "<params><value>1</value></params>"),
        CallOf("x", "<params><param></param></params>"),
        CallOf("x", "<params><param><value>1</value><value>2</value></param></params>"),
        CallOf("x", "<params><param><value>1</value>"),
        CallOf("x", Param("a<i4>1</i4>")),
        CallOf("x", Param("<i4>1</i4>a")),
        CallOf("x", Param("<i4>1</i4><i4>2</i4>")),
        CallOf("x", Param("<float>1</float>")),
        CallOf("x", Param("<i4>12a</i4>")),
        CallOf("x", Param("<i4></i4>")),
        CallOf("x", Param("<i4>3000000000</i4>")),
        CallOf("x", Param("<i4><i4>1</i4></i4>")),
        CallOf("x", Param("<boolean>2</boolean>")),
        CallOf("x", Param("<double>nan</double>")),
        CallOf("x", Param("<double>inf</double>")),
        CallOf("x", Param("<double>1e999</double>")),
        CallOf("x", Param("<double>7,074</double>")),
        CallOf("x", Param("<nil>x</nil>")),
        CallOf("x", Param("<array><value>1</value></array>")),
        CallOf("x", Param("<array><data><i4>1</i4></data></array>")),
        CallOf("x", Param("<struct><member><value>1</value></member></struct>")),
        CallOf("x", Param("<struct><member><name>a</name></member></struct>")),
        CallOf("x", Param("<string>a<b/></string>")),
        CallOf("x", Param("&undefined;")),
        CallOf("x", "<params><param>" + deep + "</param></params>"),
        // A document type (and so any entity of its own) is refused.
        "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaa\">]><methodCall><methodName>x"
        "</methodName><params><param><value>&a;</value></param></params></methodCall>",
        // Nothing but blanks and comments may follow the call.
        CallOf("x") + "<methodCall/>",
        CallOf("x") + "text",
        "<methodCall><methodName>x</methodName></methodCall><?pi?><x/>",
        "<?clientid=\"x\"?",  // an instruction never closed
        "<methodCall><methodName>x</methodName></methodCall",
        "<methodCall><methodName>x</methodName></methodcall>",
        QByteArray("<methodCall><methodName>x") + QByteArray(1, '\0') +
            "</methodName></methodCall>",
        "\xff\xfe<methodCall/>",
    };
    for (const QByteArray& body : cases) {
        QString error;
        // A refusal must both return no call and fill in the error text, so a parser that fails
        // without saying why also fails here.
        EXPECT_FALSE(ParseCall(body, &error).has_value()) << body.toStdString();
        EXPECT_FALSE(error.isEmpty()) << body.toStdString();
    }
}

TEST(FlrigXmlRpc, WritesAnswersAsXmlRpcPlusPlusDoes) {
    // Every answer sits between this start and end. The only CRLFs are after the declaration and
    // after the closing tag, with no blanks between elements.
    const QByteArray start = "<?xml version=\"1.0\"?>\r\n<methodResponse><params><param>";
    const QByteArray end = "</param></params></methodResponse>\r\n";
    const struct {
        Value value;
        QByteArray xml;
    } cases[] = {
        {Value::String("14074000"), "<value>14074000</value>"},
        {Value::String(""), "<value></value>"},  // never <value/>: XmlRpc++ reads only the pair
        {Value::Int(1), "<value><i4>1</i4></value>"},
        {Value::Double(7074000.5), "<value><double>7074000.500000</double></value>"},
        {Value::Strings({"2400", ""}),
         "<value><array><data><value>2400</value><value></value></data></array></value>"},
        {Value::Array({Value::Strings({"Bandwidth", "NONE"})}),
         "<value><array><data><value><array><data><value>Bandwidth</value><value>NONE</value>"
         "</data></array></value></data></array></value>"},
        // Text is escaped; characters XML cannot carry are left out.
        {Value::String("a<b>&\"c\x01\x1f"), "<value>a&lt;b&gt;&amp;&quot;c</value>"},
    };
    // Each case checks the whole document, not just the value, so any change in the framing also
    // shows up here.
    for (const auto& c : cases) EXPECT_EQ(FormatResponse(c.value), start + c.xml + end);
    // A fault is a struct with faultCode as i4 and faultString as bare text, inside fault in place
    // of params.
    EXPECT_EQ(FormatFault(-1, "rig.x: unknown method name"),
              "<?xml version=\"1.0\"?>\r\n<methodResponse><fault><value><struct><member><name>"
              "faultCode</name><value><i4>-1</i4></value></member><member><name>faultString"
              "</name><value>rig.x: unknown method name</value></member></struct></value>"
              "</fault></methodResponse>\r\n");
}

// A request as hamlib's flrig backend sends it.
QByteArray HamlibRequest(const QByteArray& body) {
    // The header is spelled "Content-length" with a lowercase l, as hamlib sends it. The length is
    // the body's byte count, so the reader's header names must not depend on case.
    return "POST /RPC2 HTTP/1.1\r\nUser-Agent: XMLRPC++ 0.8\r\nHost: 127.0.0.1:12345\r\n"
           "Content-type: text/xml\r\nContent-length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Two requests arrive in one buffer. TakeRequest must stop exactly at the first one's end and
// report how much it used, so the caller can drop those bytes and parse the rest.
TEST(FlrigHttp, TakesWholeRequestsOneAtATime) {
    const QByteArray body = CallOf("rig.get_vfoA");
    const QByteArray one = HamlibRequest(body);
    const QByteArray two = HamlibRequest(CallOf("rig.get_AB"));

    HttpFrame frame = TakeRequest(one + two);
    ASSERT_EQ(frame.status, HttpFrame::Status::Complete);
    EXPECT_EQ(frame.request.method, "POST");
    EXPECT_EQ(frame.request.target, "/RPC2");
    EXPECT_EQ(frame.request.body, body);
    // HTTP/1.1 without a Connection header keeps the connection open.
    EXPECT_TRUE(frame.request.keepAlive);
    EXPECT_EQ(frame.consumed, one.size());
    // Feeding the remainder after one.size() bytes yields the second request whole, which proves
    // consumed marks the boundary exactly.
    frame = TakeRequest((one + two).mid(one.size()));
    ASSERT_EQ(frame.status, HttpFrame::Status::Complete);
    EXPECT_EQ(frame.consumed, two.size());

    // Every cut short of the whole request waits for more.
    for (qsizetype n = 0; n < one.size(); ++n)
        ASSERT_EQ(TakeRequest(one.left(n)).status, HttpFrame::Status::Incomplete) << n;

    // Blank lines before a request are passed over, also while waiting for the rest.
    frame = TakeRequest("\r\n\n" + one);
    // The leading "\r\n\n" is three bytes and counts as consumed, so the total is one.size() + 3.
    ASSERT_EQ(frame.status, HttpFrame::Status::Complete);
    EXPECT_EQ(frame.consumed, one.size() + 3);
    // Even while the request is unfinished, the four bytes of blank lines are reported as
    // consumed, leaving only "POST" to wait for more.
    frame = TakeRequest("\r\n\r\nPOST");
    EXPECT_EQ(frame.status, HttpFrame::Status::Incomplete);
    EXPECT_EQ(frame.consumed, 4);

    // Bare line feeds, and what decides whether the connection stays.
    const struct {
        // Each head declares a two-byte body, which the loop supplies as "ab".
        QByteArray head;
        bool keepAlive;
    } connections[] = {
        {"POST / HTTP/1.1\nContent-Length: 2\n\n", true},
        {"POST / HTTP/1.1\r\nConnection: close\r\nContent-Length: 2\r\n\r\n", false},
        {"POST / HTTP/1.1\r\nconnection: Keep-Alive, CLOSE\r\nContent-Length: 2\r\n\r\n", false},
        {"POST / HTTP/1.0\r\nContent-Length: 2\r\n\r\n", false},
        {"POST / HTTP/1.0\r\nConnection: keep-alive\r\nContent-Length: 2\r\n\r\n", true},
        {"POST / HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\n", true},
    };
    // A close token anywhere in the Connection list closes, in any letter case. HTTP/1.0 closes
    // unless it asks for keep-alive. A repeated Content-Length with the same value is accepted.
    for (const auto& c : connections) {
        frame = TakeRequest(c.head + "ab");
        ASSERT_EQ(frame.status, HttpFrame::Status::Complete) << c.head.toStdString();
        EXPECT_EQ(frame.request.body, "ab");
        EXPECT_EQ(frame.request.keepAlive, c.keepAlive) << c.head.toStdString();
    }
}

TEST(FlrigHttp, RefusesWhatItDoesNotTake) {
    const struct {
        QByteArray input;
        int status;
    } cases[] = {
        {"GET / HTTP/1.1\r\n\r\n", 405},
        {"PUT / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 405},
        {"POST / HTTP/1.1\r\n\r\n", 411},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 501},
        {"POST / HTTP/1.1\r\nContent-Length: 65537\r\n\r\n", 413},
        {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length:\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc", 400},
        {"POST / HTTP/2.0\r\nContent-Length: 0\r\n\r\n", 505},
        {"POST / FTP/1.1\r\n\r\n", 400},
        {"POST /  HTTP/1.1\r\n\r\n", 400},
        {"POST\r\n\r\n", 400},
        {"POST / HTTP/1.1 extra\r\n\r\n", 400},
        {"P(ST / HTTP/1.1\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nNo colon here\r\nContent-Length: 0\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length : 0\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nX: 1\r\n folded\r\nContent-Length: 0\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\n: empty\r\nContent-Length: 0\r\n\r\n", 400},
        // A header section that never ends, past its limit.
        {"POST / HTTP/1.1\r\nX: " + QByteArray(kMaxHeader, 'a'), 431},
        {"POST / HTTP/1.1\r\nX: " + QByteArray(kMaxHeader, 'a') + "\r\nContent-Length: 0\r\n\r\n",
         431},
        {QByteArray(kMaxHeader + 1, 'P'), 431},
    };
    // Messages show only the first 80 bytes, because some inputs are kMaxHeader bytes long.
    for (const auto& c : cases) {
        const HttpFrame frame = TakeRequest(c.input);
        EXPECT_EQ(frame.status, HttpFrame::Status::Error) << c.input.left(80).toStdString();
        EXPECT_EQ(frame.errorStatus, c.status) << c.input.left(80).toStdString();
    }
    // The largest body and header it takes.
    const QByteArray large = "POST / HTTP/1.1\r\nContent-Length: 65536\r\n\r\n";
    // 65536 is one byte below the 65537 that gives 413, and the body here is kMaxBody bytes long.
    // It completes only while that length matches the 65536 the header declares.
    EXPECT_EQ(TakeRequest(large + QByteArray(kMaxBody, 'x')).status, HttpFrame::Status::Complete);
    QByteArray header = "POST / HTTP/1.1\r\nContent-Length: 0\r\nX: ";
    // The filler is sized so the whole header, including the final four-byte "\r\n\r\n", is
    // exactly kMaxHeader bytes. With a 40-byte start and a limit of 8192, for example, the filler
    // is 8148 bytes.
    header += QByteArray(kMaxHeader - header.size() - 4, 'a') + "\r\n\r\n";
    EXPECT_EQ(TakeRequest(header).status, HttpFrame::Status::Complete);
}

TEST(FlrigHttp, AnswersSayTheirLengthAndWhetherTheConnectionCloses) {
    // Content-length counts the body's bytes; "<x/>\r\n" is six. A kept connection adds no
    // Connection header.
    EXPECT_EQ(HttpAnswer("<x/>\r\n", true),
              "HTTP/1.1 200 OK\r\nServer: Olvane\r\nContent-Type: text/xml\r\nContent-length: "
              "6\r\n\r\n<x/>\r\n");
    // When the connection is to close, "Connection: close" is the last header before the blank
    // line.
    EXPECT_TRUE(HttpAnswer("<x/>", false).contains("\r\nConnection: close\r\n\r\n<x/>"));
    // An error answer carries no body, so its length is 0, and it always closes the connection.
    EXPECT_EQ(HttpError(413),
              "HTTP/1.1 413 Content Too Large\r\nContent-length: 0\r\nConnection: close\r\n\r\n");
}

TEST(FlrigMethodsTest, ParametersMustFitTheMethod) {
    // An unknown method counts as not fitting instead of being dereferenced. A fit means
    // CheckParams returned empty text.
    const auto check = [](const char* method, std::vector<Value> params) {
        const MethodSpec* spec = FindMethod(method);
        return spec ? CheckParams(*spec, params).isEmpty() : false;
    };
    // A boolean is made from an integer by changing its type, which keeps its integer value of 1.
    Value boolean = Value::Int(1);
    boolean.type = Value::Type::Bool;
    // A whole-valued double passes where an integer is wanted, but 0.5 does not. A string never
    // stands for a number, and extra parameters are accepted for rig.get_vfoA. 1 << 40 does not
    // fit rig.set_bwA's integer.
    const struct {
        const char* method;
        std::vector<Value> params;
        bool fits;
    } cases[] = {
        {"rig.get_vfoA", {}, true},
        {"rig.get_vfoA", {Value::String("ignored")}, true},
        {"rig.set_ptt", {Value::Int(1)}, true},
        {"rig.set_ptt", {boolean}, true},
        {"rig.set_ptt", {Value::Double(1)}, true},
        {"rig.set_ptt", {Value::Double(0.5)}, false},
        {"rig.set_ptt", {Value::String("1")}, false},
        {"rig.set_ptt", {}, false},
        {"rig.set_ptt", {Value::Int(1), Value::Int(1)}, false},
        {"rig.set_bwA", {}, false},  // hamlib's probe
        {"rig.set_bwA", {Value::Int(1LL << 40)}, false},
        {"rig.set_vfoA", {Value::Double(7074000)}, true},
        {"rig.set_vfoA", {Value::Int(7074000)}, true},
        {"rig.set_vfoA", {Value::String("7074000")}, false},
        {"rig.set_vfoA", {Value::Array({})}, false},
        {"rig.set_modeA", {Value::String("USB")}, true},
        {"rig.set_modeA", {Value::Int(1)}, false},
        {"rig.cat_string", {Value::String("FA;")}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(check(c.method, c.params), c.fits) << c.method;
    // Lookup is exact: an unknown name and a name in other letter case both give nullptr.
    EXPECT_EQ(FindMethod("rig.no_such_method"), nullptr);
    EXPECT_EQ(FindMethod("RIG.GET_VFOA"), nullptr);  // names are exact, as flrig's are
    EXPECT_TRUE(MethodNames().contains("system.listMethods"));
    // MethodNames has one entry for each entry in Methods, and includes system.listMethods.
    EXPECT_EQ(MethodNames().size(), static_cast<qsizetype>(Methods().size()));
}

TEST(FlrigModeNames, EveryModeHasItsFlrigNameBothWays) {
    // Covers indices 0 to kCount - 2. Each flrig name must exist and map back to its own index,
    // also in lower case, so name lookup ignores case.
    for (int i = 0; i < ModeTable::kCount - 1; ++i) {
        const QString name = FlrigCommands::ModeName(i);
        ASSERT_FALSE(name.isEmpty()) << i;
        EXPECT_EQ(FlrigCommands::ModeIndexOf(name), i) << name.toStdString();
        EXPECT_EQ(FlrigCommands::ModeIndexOf(name.toLower()), i) << name.toStdString();
        // The program's own names are understood too.
        EXPECT_EQ(FlrigCommands::ModeIndexOf(ModeTable::Name(i)), i);
    }
    // Both flrig's names and aliases such as USB-D and DIGL map to hamlib modes. The sideband
    // letter is U for CW, RTTY-R, AM and FM, and L for CW-R and RTTY.
    const struct {
        const char* name;
        rmode_t mode;
        const char* sideband;
    } cases[] = {
        {"USB", RIG_MODE_USB, "U"},       {"LSB", RIG_MODE_LSB, "L"},
        {"CW", RIG_MODE_CW, "U"},         {"CW-R", RIG_MODE_CWR, "L"},
        {"RTTY", RIG_MODE_RTTY, "L"},     {"RTTY-R", RIG_MODE_RTTYR, "U"},
        {"DATA-U", RIG_MODE_PKTUSB, "U"}, {"DATA-L", RIG_MODE_PKTLSB, "L"},
        {"USB-D", RIG_MODE_PKTUSB, "U"},  {"DIGL", RIG_MODE_PKTLSB, "L"},
        {"AM", RIG_MODE_AM, "U"},         {"FM", RIG_MODE_FM, "U"},
        {"DATA-FM", RIG_MODE_PKTFM, "U"},
    };
    // The name is first resolved to an index, so a name that fails to resolve shows up as a wrong
    // hamlib mode or sideband.
    for (const auto& c : cases) {
        const int index = FlrigCommands::ModeIndexOf(c.name);
        EXPECT_EQ(ModeTable::ToHamlib(index), c.mode) << c.name;
        EXPECT_EQ(FlrigCommands::Sideband(index), c.sideband) << c.name;
    }
    // An empty or unknown name gives -1, and the index kNone has an empty flrig name.
    EXPECT_EQ(FlrigCommands::ModeIndexOf(""), -1);
    EXPECT_EQ(FlrigCommands::ModeIndexOf("NOSUCH"), -1);
    EXPECT_EQ(FlrigCommands::ModeName(ModeTable::kNone), "");
}

}  // namespace
}  // namespace olvane::flrig
