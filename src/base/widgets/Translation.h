#pragma once
// Applies the loaded language to a window: its caption and the text and tooltip of every
// widget inside.

class QWidget;

namespace olvane {

class LanguageTable;

void TranslateWindow(QWidget* window, const LanguageTable& language);

}  // namespace olvane
