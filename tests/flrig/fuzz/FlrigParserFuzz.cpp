// A seeded mutation loop over the flrig port's parsers, built with AddressSanitizer and
// UndefinedBehaviorSanitizer: the HTTP requests clients send (hamlib's flrig backend, fldigi's
// XmlRpc++, Python's xmlrpc.client), mutated (bytes flipped, inserted, deleted, repeated,
// spliced, lengths and tags changed) and fed to the request reader in random pieces as the
// server reads them; every body it hands on, and every mutated body on its own, goes through
// the XML-RPC parser and the parameter checks, and each parameter is written back as an answer
// that must be well-formed and read back as the same shape. Bounded in time; a fault stops it
// with the seed and the input.
//   flrig_fuzz [seconds] [seed]

#include <QByteArray>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "flrig/FlrigMethods.h"
#include "flrig/HttpFraming.h"
#include "flrig/XmlRpc.h"
#include "support/Mutation.h"

using namespace olvane::flrig;

namespace {

QByteArray Post(const QByteArray& body) {
    return "POST /RPC2 HTTP/1.1\r\nUser-Agent: XMLRPC++ 0.8\r\nHost: 127.0.0.1:12345\r\n"
           "Content-type: text/xml\r\nContent-length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

const QByteArray kBodies[] = {
    "<?xml version=\"1.0\"?>\r\n<?clientid=\"hamlib(54925)\"?>\r\n<methodCall><methodName>"
    "rig.set_ptt</methodName>\r\n<params><param><value><i4>1</i4></value></param></params>"
    "</methodCall>\r\n",
    "<?xml version=\"1.0\"?>\r\n<methodCall><methodName>rig.get_vfoA</methodName>\r\n"
    "</methodCall>\r\n",
    "<?xml version=\"1.0\"?>\r\n<methodCall><methodName>rig.set_vfo</methodName>\r\n<params>"
    "<param><value><double>14074000.000000</double></value></param></params></methodCall>\r\n",
    "<?xml version='1.0'?>\n<methodCall>\n<methodName>rig.set_mode</methodName>\n<params>\n"
    "<param>\n<value><string>USB</string></value>\n</param>\n</params>\n</methodCall>\n",
    "<methodCall><methodName>x</methodName><params><param><value><array><data><value>1</value>"
    "<value><struct><member><name>a</name><value><boolean>1</boolean></value></member>"
    "</struct></value><value><nil/></value></data></array></value></param></params>"
    "</methodCall>",
    "<methodCall><methodName>rig.set_modeA</methodName><params><param><value>CW&amp;<![CDATA["
    "<x>]]></value></param></params></methodCall>",
};

const char* const kPieces[] = {
    "<value>",       "</value>",        "<i4>",     "</i4>",
    "<array><data>", "</data></array>", "<struct>", "<member><name>n</name>",
    "</member>",     "<?x?>",           "<!--c-->", "&amp;",
    "&#0;",          "<![CDATA[",       "\r\n",     "Content-length: ",
    "HTTP/1.1",      "POST / ",         "\r\n\r\n", "<!DOCTYPE x>",
};

long long framed = 0;  // requests the reader handed on
long long parsed = 0;  // bodies that were method calls

void Fail(const char* what, quint32 seed, const QByteArray& input) {
    olvane::test::FuzzFailure("flrig_fuzz", what, seed, input);
}

QByteArray Mutate(QRandomGenerator& random, const QByteArray& input) {
    static const olvane::test::Mutations mutations{
        {std::begin(kPieces), std::end(kPieces)},
        "length: ",
        64,
        [](QRandomGenerator& r, QByteArray& in, qsizetype at) {  // another body spliced in
            in.insert(at, kBodies[r.bounded(static_cast<int>(std::size(kBodies)))]);
        }};
    return olvane::test::Mutate(random, input, mutations);
}

// The shape of a value: its type and those of its items (an empty string stands for nil, as
// answers write it; a double's digits may round).
QByteArray Shape(const Value& v) {
    QByteArray out = QByteArray::number(
        static_cast<int>(v.type == Value::Type::Nil ? Value::Type::String : v.type));
    if (v.type == Value::Type::Array || v.type == Value::Type::Struct) {
        out += '(';
        for (size_t i = 0; i < v.items.size(); ++i) {
            if (v.type == Value::Type::Struct) out += v.names[i].toUtf8() + '=';
            out += Shape(v.items[i]) + ',';
        }
        out += ')';
    }
    return out;
}

bool WellFormed(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) reader.readNext();
    return !reader.hasError();
}

void CheckBody(quint32 seed, const QByteArray& input, const QByteArray& body) {
    QString error;
    const auto call = ParseCall(body, &error);
    if (!WellFormed(FormatFault(kFaultBadCall, error)))
        Fail("a fault that is not well-formed", seed, input);
    if (!call) {
        if (error.isEmpty()) Fail("a refusal without its reason", seed, input);
        return;
    }
    ++parsed;
    if (call->method.isEmpty()) Fail("a call without its method", seed, input);
    if (const MethodSpec* method = FindMethod(call->method)) CheckParams(*method, call->params);
    for (const Value& param : call->params) {
        const QByteArray answer = FormatResponse(param);
        if (!WellFormed(answer)) Fail("an answer that is not well-formed", seed, input);
        // The answer's value as a call's parameter reads back as the same shape.
        const qsizetype from = answer.indexOf("<param>") + 7;
        const qsizetype to = answer.lastIndexOf("</param>");
        const auto again =
            ParseCall("<methodCall><methodName>x</methodName><params><param>" +
                          answer.mid(from, to - from) + "</param></params></methodCall>",
                      &error);
        if (!again || again->params.size() != 1 || Shape(again->params[0]) != Shape(param))
            Fail("an answer that does not read back as written", seed, input);
    }
}

void Check(quint32 seed, const QByteArray& input, QRandomGenerator& random) {
    QByteArray buffer;
    bool closed = false;
    for (qsizetype from = 0; from < input.size() && !closed;) {
        const qsizetype piece = 1 + random.bounded(256);
        buffer += input.mid(from, piece);
        from += piece;
        for (;;) {
            const HttpFrame frame = TakeRequest(buffer);
            if (frame.consumed < 0 || frame.consumed > buffer.size())
                Fail("a request longer than its input", seed, input);
            if (frame.status == HttpFrame::Status::Error) {
                const int s = frame.errorStatus;
                if (s != 400 && s != 405 && s != 411 && s != 413 && s != 431 && s != 501 &&
                    s != 505)
                    Fail("an error status it should not answer", seed, input);
                closed = true;
                break;
            }
            buffer.remove(0, frame.consumed);
            if (frame.status == HttpFrame::Status::Incomplete) {
                if (buffer.size() > kMaxHeader + kMaxBody + 256)
                    Fail("the reader waits past its limits", seed, input);
                break;
            }
            if (frame.request.body.size() > kMaxBody) Fail("a body past its limit", seed, input);
            if (frame.request.method != "POST") Fail("a request that is not a POST", seed, input);
            ++framed;
            CheckBody(seed, input, frame.request.body);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const quint32 firstSeed =
        argc > 2 ? static_cast<quint32>(std::strtoul(argv[2], nullptr, 10)) : 20260412u;
    QElapsedTimer elapsed;
    elapsed.start();
    long long runs = 0;
    for (quint32 seed = firstSeed; elapsed.elapsed() < seconds * 1000LL; ++seed) {
        QRandomGenerator random(seed);
        const QByteArray body = kBodies[random.bounded(static_cast<int>(std::size(kBodies)))];
        // The body mutated inside a well-framed request (lightly: most calls stay calls), and
        // the whole stream mutated.
        QByteArray mutatedBody = body;
        for (int i = random.bounded(3); i > 0; --i) mutatedBody = Mutate(random, mutatedBody);
        const int rounds = 1 + random.bounded(8);
        CheckBody(seed, mutatedBody, mutatedBody);
        QByteArray stream = Post(mutatedBody) + Post(body);
        for (int i = 0; i < rounds; ++i) stream = Mutate(random, stream);
        Check(seed, stream, random);
        ++runs;
    }
    // Large inputs too: random bytes, and many requests in one stream.
    QRandomGenerator random(firstSeed);
    QByteArray noise(256 * 1024, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    Check(firstSeed, noise, random);
    QByteArray stream;
    for (int i = 0; i < 2000; ++i) stream += Post(kBodies[i % std::size(kBodies)]);
    Check(firstSeed, stream, random);
    std::printf(
        "flrig_fuzz: %lld inputs in %lld ms (%lld requests framed, %lld calls parsed), "
        "nothing found\n",
        runs, elapsed.elapsed(), framed, parsed);
    return 0;
}
