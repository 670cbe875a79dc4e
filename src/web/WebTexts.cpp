#include "WebTexts.h"

#include "app/Application.h"
#include "resources/StringTable.h"

namespace olvane::web::text {

QJsonObject PageTexts(const COlvaneApp& app) {
    QJsonObject texts;
    for (int number = kConnecting; number <= kBadFrequency; ++number)
        texts[StringTableText(number)] = app.LoadText(number);
    return texts;
}

}  // namespace olvane::web::text
