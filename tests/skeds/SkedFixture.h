#pragma once
// A sked list on a test data folder with a clock the test sets, its questions answered by a
// ScriptedPrompt, and the dialogs it opens answered by the test.

#include <QDateTime>
#include <QStringList>
#include <functional>

#include "app/Application.h"
#include "base/Progress.h"
#include "base/ScriptedPrompt.h"
#include "skeds/SkedList.h"
#include "skeds/SkedTarget.h"
#include "support/TestFolder.h"

namespace olvane::test {

inline QDateTime Utc(const char* stamp) {
    return Sked::TimeOf(QString::fromLatin1(stamp));
}

// A sked line on a stamp with a description, VFO A at 7.074.000 USB normal.
inline QString SkedLine(const QString& stamp, const QString& description,
                        const QString& rest =
                            "7.074.000 ~ USB ~ 1 ~ 0 ~ USB ~ 1 ~ NOSPLIT ~ "
                            "VFO A ~ 0 ~ 0 ~ ") {
    return stamp + " ~ " + description + " ~ " + rest;
}

// A scripted prompt that runs an action while its question is open (what a tick or a closing
// program does while a message box waits).
class HookPrompt : public ScriptedPrompt {
public:
    std::function<void()> whileAsked;
    int Ask(const PromptRequest& request) override {
        if (whileAsked) whileAsked();
        return ScriptedPrompt::Ask(request);
    }
};

// A radio that takes every command of an activation and counts the frequency writes.
class CountingRig : public SkedTarget {
public:
    int writes = 0;
    void SelectVfo(int) override {}
    int ScriviFrequenza(int) override { return ++writes, 0; }
    int ScriviModo(int, int) override { return 0; }
    void SetSplit(bool) override {}
    void Refresh() override {}
};

class SkedFixture {
public:
    SkedFixture() : app(folder.Arguments(), QProcessEnvironment(), "/usr/bin/olvane", prompt) {
        app.Ini().SetPathName(folder.Path("Olvane.ini"));
        list.SetClocks([this] { return now; }, [this] { return panelNow; });
    }

    // Writes "Skeds.Dat" (lines ended by LF) and sets the page up as at start.
    void Start(const QStringList& lines) {
        folder.Write("Skeds.Dat",
                     lines.isEmpty() ? QByteArray() : lines.join('\n').toLatin1() + '\n');
        list.SetUp(modes);
    }
    QString LastText() const {
        return prompt.Asked().isEmpty() ? QString() : prompt.Asked().back().text;
    }

    TestFolder folder;
    HookPrompt prompt;
    COlvaneApp app;
    Progress progress;
    QDateTime now = Utc("202401311829");
    QDateTime panelNow = Utc("202401311829");
    std::pair<int, int> limits{150000, 1500000000};
    QStringList modes = {"LSB", "USB", "AM", "CW", "RTTY", "FM", "CWR"};
    SkedList list{app, progress, folder.Path("Skeds.Dat"), [this] { return limits; }};
};

}  // namespace olvane::test
