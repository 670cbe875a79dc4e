#pragma once
// The numbered texts of the web page and of its settings (see resources/StringTable.cpp). The
// page's own words travel to it in the language of the program: it shows the English text of
// each number translated (PageTexts).

#include <QJsonObject>

namespace olvane {

class Services;

namespace web::text {

// Tool tips of the configuration dialog.
constexpr int kEnableTip = 2320;
constexpr int kPortTip = 2321;
constexpr int kAddressTip = 2322;
constexpr int kAllowTxTip = 2323;
constexpr int kTokenTip = 2324;
constexpr int kNewTokenTip = 2325;
// Words of the page.
constexpr int kConnecting = 2326;
constexpr int kConnectionLost = 2327;
constexpr int kStep = 2328;
constexpr int kBand = 2329;
constexpr int kFrequency = 2330;
constexpr int kSet = 2331;
constexpr int kHoldToTransmit = 2332;
constexpr int kTransmitting = 2333;
constexpr int kReceiving = 2334;
constexpr int kKeying = 2335;
constexpr int kTransmitTime = 2336;
constexpr int kTxSwitchedOff = 2337;
constexpr int kPttFailed = 2338;         // %1: why
constexpr int kReleasedSilent = 2339;    // the page stopped answering
constexpr int kReleasedTimeOut = 2340;   // the panel's transmit time-out
constexpr int kPttHeldElsewhere = 2341;  // another page holds it
constexpr int kTokenRefused = 2342;
constexpr int kAddressRefused = 2343;
constexpr int kTooManyPages = 2344;  // %1: the limit
constexpr int kBusy = 2345;
constexpr int kNotTaken = 2346;  // %1: why
constexpr int kNoPtt = 2347;
constexpr int kMode = 2348;
constexpr int kFilter = 2349;
constexpr int kBadFrequency = 2350;

// English text -> the program's language, for every word of the page.
QJsonObject PageTexts(const Services& app);

}  // namespace web::text
}  // namespace olvane
