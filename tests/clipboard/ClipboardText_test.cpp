// The clipboard text rules: PTT keywords first, then a number in the configured form, tuned
// only when factor x number lies within the tuning limits.

#include <gtest/gtest.h>

#include "clipboard/ClipboardText.h"

namespace olvane {
namespace {

using A = ClipboardAction;

TEST(ClipboardTextTest, TextsGiveTheirActions) {
    const ClipboardRules dot{1000, '.', "@[on]@", "@[off]@", 30000, 469999999};
    ClipboardRules comma = dot;
    comma.decimal = ',';
    ClipboardRules hertz = dot;
    hertz.factor = 1;
    hertz.upper = 14074500;
    ClipboardRules digitsPtt = dot;
    digitsPtt.pttOn = "7074";
    ClipboardRules noPtt = dot;
    noPtt.pttOn.clear();
    noPtt.pttOff.clear();
    ClipboardRules wide = comma;
    wide.factor = 100000;

    const struct {
        const char* text;
        const ClipboardRules& rules;
        A action;
    } cases[] = {
        {"14074.5", dot, {A::kTune, 14074500}},
        {"14074.5 kHz", dot, {A::kTune, 14074500}},
        {" \t14074.5", dot, {A::kTune, 14074500}},
        {"1.40745e4", dot, {A::kTune, 14074500}},
        {"14074.5e", dot, {A::kTune, 14074500}},  // an exponent without digits is not read
        {"14,074.5", dot, {}},                    // reads 14: 14 kHz is below the limit
        {"kHz 14074", dot, {}},
        {"", dot, {}},
        {"1e400", dot, {}},
        {"-14074", dot, {}},
        {"14.074,5", comma, {A::kTune, 14074500}},
        {"7 074", comma, {A::kTune, 7074000}},
        {"-7074", comma, {A::kTune, 7074000}},  // the sign is dropped
        {"1,2,3", wide, {A::kTune, 120000}},    // built "1.2.3", read as 1.2
        {"no digits", comma, {}},
        {"14074500", hertz, {A::kTune, 14074500}},  // the upper limit itself
        {"14074501", hertz, {}},
        {"14074500", dot, {}},  // the display's own copy, in Hz, with factor 1000
        {"@[on]@", dot, {A::kKey}},
        {"@[on]@ and more", dot, {A::kKey}},
        {"@[off]@", dot, {A::kUnkey}},
        {"@[ON]@", dot, {}},  // case counts
        {"x@[on]@", dot, {}},
        {"7074", digitsPtt, {A::kKey}},          // PTT texts before numbers
        {"14074", noPtt, {A::kTune, 14074000}},  // an empty PTT text matches nothing
        {"", noPtt, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadClipboardText(QString::fromUtf8(c.text), c.rules), c.action)
            << c.text << " with '" << c.rules.decimal << "'";
}

}  // namespace
}  // namespace olvane
