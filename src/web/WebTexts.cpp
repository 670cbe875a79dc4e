/*
 * Gathers every page word, kConnecting through kBadFrequency, as a map from its English text to
 * that text in the program's language.
 */
#include "WebTexts.h"

#include "base/Services.h"
#include "resources/StringTable.h"

namespace olvane::web::text {

QJsonObject PageTexts(const Services& app) {
    QJsonObject texts;
    for (int number = kConnecting; number <= kBadFrequency; ++number)
        texts[StringTableText(number)] = app.LoadText(number);
    return texts;
}

}  // namespace olvane::web::text
