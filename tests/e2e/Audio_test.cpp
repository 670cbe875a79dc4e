// The audio recorder and Auto CQ in the running program, on the file devices of a private ALSA
// configuration: a recording asked for by another program, and a phrase called on the air with
// the transmitter keyed by CAT on our IC-7300 emulator.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QtEndian>
#include <csignal>

#include "support/BusSession.h"
#include "support/EmulatorProcess.h"
#include "support/MappedFiles.h"
#include "support/RunningProgram.h"
#include "support/TestAlsa.h"

namespace olvane {
namespace {

quint32 U32(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// An 8-bit mono 11025 Hz PCM file.
QByteArray Wave(const QByteArray& samples) {
    QByteArray w("RIFF");
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        w.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        w.append(b, 2);
    };
    u32(36 + samples.size());
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(11025);
    u32(11025);
    u16(1);
    u16(8);
    w += "data";
    u32(samples.size());
    return w + samples;
}

class AudioRun : public ::testing::Test {
protected:
    void Start(const QByteArray& setup, const QMap<QString, QString>& extraEnvironment = {}) {
        folder.Write("Olvane.ini", "[Setup]\r\nLanguage=English.lng\r\n" + setup +
                                       "[AudioRecorder]\r\nAbilitato=1\r\n");
        QMap<QString, QString> environment = alsa.Environment();
        environment.insert(extraEnvironment);
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        program = std::make_unique<test::RunningProgram>(folder, QStringList{}, QStringList{},
                                                         environment);
        client = std::make_unique<test::PanelClient>(bus.Address(), "test");
        ASSERT_TRUE(client->WaitForPanel());
        ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return client->Request(14) == 1; }));
    }
    // Standard error of a run that starts the audio engine, records a moment and ends.
    QString ErrorOutputOfARecording(const QMap<QString, QString>& extraEnvironment) {
        alsa.WriteCapture(test::TestAlsa::Samples(11025 * 2));
        Start("RTX=1\r\nPorta=1\r\n", extraEnvironment);
        EXPECT_EQ(client->Request(16, 1), 0);
        QThread::msleep(300);
        EXPECT_EQ(client->Request(16, 0), 0);
        EXPECT_EQ(client->Request(12), 0);
        EXPECT_EQ(program->WaitForExit(), 0);
        return program->ErrorOutput();
    }
    QStringList Recordings() const {
        return QDir(folder.Data()).entryList({"VXN*.WAV"}, QDir::Files, QDir::Name);
    }

    test::TestFolder folder;
    test::TestAlsa alsa{folder.Config() + "/alsa"};
    test::BusSession bus;
    std::unique_ptr<test::RunningProgram> program;
    std::unique_ptr<test::PanelClient> client;
};

TEST_F(AudioRun, ARecordingAskedForByAnotherProgramHoldsWhatTheInputGave) {
    const QByteArray samples = test::TestAlsa::Samples(11025 * 4);
    alsa.WriteCapture(samples);
    Start("RTX=1\r\nPorta=1\r\n");
    ASSERT_EQ(client->Request(16, 1), 0);
    QThread::msleep(1000);
    ASSERT_EQ(client->Request(16, 0), 0);
    ASSERT_TRUE(test::RunningProgram::WaitFor([&] { return Recordings().size() == 1; }));
    // PortAudio came in with the audio engine (it is not linked with the program).
    EXPECT_FALSE(test::MappedAmong(program->Process().processId(), {"libportaudio.so"}).isEmpty());
    const QString name = Recordings().first();
    EXPECT_TRUE(QRegularExpression("^VXN\\d{12}\\.WAV$").match(name).hasMatch())
        << name.toStdString();

    const QByteArray w = folder.Read(name);
    ASSERT_GT(w.size(), 58);
    EXPECT_EQ(U32(w, 4), quint32(w.size() - 8));
    EXPECT_EQ(w.mid(12, 4), "fmt ");
    EXPECT_EQ(U32(w, 16), 18u);
    EXPECT_EQ(qFromLittleEndian<quint16>(w.constData() + 20), 1);  // PCM
    EXPECT_EQ(qFromLittleEndian<quint16>(w.constData() + 22), 1);  // mono
    EXPECT_EQ(U32(w, 24), 11025u);
    EXPECT_EQ(qFromLittleEndian<quint16>(w.constData() + 34), 8);
    const int fact = w.indexOf("fact");
    const int data = w.indexOf("data");
    ASSERT_GT(fact, 0);
    ASSERT_GT(data, 0);
    const quint32 size = U32(w, data + 4);
    EXPECT_EQ(U32(w, fact + 8), size);
    EXPECT_GT(size, 11025u / 2);
    EXPECT_EQ(w.mid(data + 8, int(size)), samples.left(int(size)));

    ASSERT_EQ(client->Request(16, 1), 0);
    QThread::msleep(300);
    ASSERT_EQ(client->Request(16, 0), 0);
    EXPECT_TRUE(test::RunningProgram::WaitFor([&] { return Recordings().size() == 2; }));
    EXPECT_EQ(client->Request(12), 0);
    EXPECT_EQ(program->WaitForExit(), 0);
}

// PortAudio lists the JACK server among the sound systems; JACK's client library then says on
// standard error that none runs, at every start of the audio engine. That goes to the
// olvane.audio category, off unless QT_LOGGING_RULES switches it on.
TEST_F(AudioRun, TheSoundLibrariesLeaveStandardErrorQuiet) {
    const QString output = ErrorOutputOfARecording({});
    EXPECT_FALSE(output.contains("jack", Qt::CaseInsensitive)) << output.toStdString();
    EXPECT_FALSE(output.contains("ALSA lib")) << output.toStdString();
}

TEST_F(AudioRun, TheAudioCategoryShowsWhatTheSoundLibrariesSaid) {
    const QString output =
        ErrorOutputOfARecording({{"QT_LOGGING_RULES", "olvane.audio.debug=true"}});
    EXPECT_TRUE(output.contains("olvane.audio: JACK: ")) << output.toStdString();
}

TEST_F(AudioRun, ATerminationSignalDuringARecordingLeavesAValidFile) {
    alsa.WriteCapture(test::TestAlsa::Samples(11025 * 10));
    Start("RTX=1\r\nPorta=1\r\n");
    ASSERT_EQ(client->Request(16, 1), 0);
    QThread::msleep(1500);
    program->Signal(SIGTERM);
    ASSERT_EQ(program->WaitForExit(), 0);
    ASSERT_EQ(Recordings().size(), 1);
    const QByteArray w = folder.Read(Recordings().first());
    const int data = w.indexOf("data");
    ASSERT_GT(data, 0);
    EXPECT_EQ(U32(w, 4), quint32(w.size() - 8));
    EXPECT_EQ(U32(w, data + 4), quint32(w.size() - data - 8));
    EXPECT_GT(U32(w, data + 4), 11025u);
}

TEST_F(AudioRun, AutoCqKeysPlaysThePhraseAndUnkeysAfterIt) {
    test::EmulatorProcess radio;
    ASSERT_TRUE(radio.Path().startsWith("/dev/"));
    const QByteArray phrase = test::TestAlsa::Samples(11025 * 2, 7);
    folder.Write("Frase1.wav", Wave(phrase));
    Start("RTX=3073\r\nPorta=1\r\nPortaNome=" + radio.Path().toLocal8Bit() +
          "\r\nBaud=19200\r\nPTTViaCAT=1\r\n");

    bool keyedDuringThePhrase = false;
    QDBusPendingCall call = client->RequestLater(111, 1);
    test::RunningProgram::WaitFor([&] {
        keyedDuringThePhrase = keyedDuringThePhrase || radio.Command("state").contains("ptt=1");
        return keyedDuringThePhrase;
    });
    EXPECT_TRUE(keyedDuringThePhrase);
    EXPECT_TRUE(test::RunningProgram::WaitFor(
        [&] { return !radio.Command("state").contains("ptt=1"); }, 10000));
    call.waitForFinished();
    EXPECT_TRUE(alsa.Played().startsWith(phrase.left(11025))) << alsa.Played().size();

    // A phrase that was never recorded: its message, and nothing stays keyed.
    client->RequestLater(111, 2);
    QThread::msleep(1500);
    EXPECT_FALSE(radio.Command("state").contains("ptt=1"));
    EXPECT_EQ(client->Request(12), 0);
    EXPECT_EQ(program->WaitForExit(), 0);
    EXPECT_FALSE(radio.Command("state").contains("ptt=1"));
}

}  // namespace
}  // namespace olvane
