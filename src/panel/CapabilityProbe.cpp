// The capability probe: after each connection the panel takes the shape of what the model can
// do: tuning limits, band and mode menus, VFO buttons, level steps, AGC, functions, meters.

#include "ControlIds.h"
#include "Panel.h"
#include "TuningLimits.h"
#include "base/Services.h"
#include "controls/NumEditBuffer.h"
#include "rig/ModeTable.h"

namespace olvane {

namespace {
// MenuModesOf stops once the list holds this many names, so a radio with more modes shows only the
// first 20 in ModeTable order.
constexpr int kMaxMenuModes = 20;
// The first of seven consecutive text identifiers loaded as AGC menu names.
constexpr int kFirstAgcName = 2014;
// The first of three consecutive text identifiers loaded as filter texts.
constexpr int kFirstFilterText = 1393;

// Band menu rows dropped when the radio's coverage ends below them, tested in this order.
const struct {
    // A frequency in Hz, compared with the panel's upper limit: the row goes when the limit is
    // below it.
    int below;
    // Example: with an upper limit of 450000000, only 1200000000 is above the limit, so only row
    // 12 is removed.
    int row;
} kBandCuts[] = {{1200000000, 12}, {400000000, 11}, {140000000, 10}, {50000000, 9}};

// Every control the probe can disable. Each one is enabled again at the start of a probe, so a
// control left out of this list would stay disabled after a more capable model connects.
const int kProbedControls[] = {
    ctl::kSqlIndicator, ctl::kSMeterBar, ctl::kSMeterValue, ctl::kSMeterSwitch, ctl::kVfoA,
    ctl::kVfoB,         ctl::kVfoC,      ctl::kPre,         ctl::kAtt,          ctl::kAgc,
    ctl::kNB,           ctl::kANF,       ctl::kNR,          ctl::kFAGC,         ctl::kAIP,
    ctl::kAPF,          ctl::kSQL,       ctl::kComp,        ctl::kVox,          ctl::kTone,
    ctl::kTSQL,         ctl::kMon,       ctl::kMN,          ctl::kSBKin,        ctl::kFBKin,
    ctl::kDupPlus,      ctl::kDupMinus,  ctl::kDupSet,      ctl::kDupValue};
}  // namespace

// The loop never reaches the last ModeTable index. RIG_MODE_NONE offers every mode, still capped
// at kMaxMenuModes.
QStringList Panel::MenuModesOf(rmode_t modes) {
    QStringList names;
    for (int i = 0; i < ModeTable::kCount - 1 && names.size() < kMaxMenuModes; ++i)
        if (modes == RIG_MODE_NONE || (modes & ModeTable::ToHamlib(i))) names << ModeTable::Name(i);
    return names;
}

// Takes at most the first eight steps, zero-padded to two digits (6 gives "06"). Slots with no
// step stay empty, which stepOfItem reads as an item without a step.
std::array<QString, 8> Panel::StepTexts(const std::vector<int>& steps) {
    std::array<QString, 8> texts;
    for (size_t k = 0; k < texts.size() && k < steps.size(); ++k)
        texts[k] = QStringLiteral("%1").arg(steps[k], 2, 10, QLatin1Char('0'));
    return texts;
}

// The backend is the model number divided by 1000: model 1023 gives 1 and "IPO", model 2041 gives
// "AIP", and any other backend gives "PRE".
QString Panel::AipCaption(int model) {
    // Yaesu calls the function IPO, Kenwood AIP (hamlib backends 1 and 2).
    const int backend = model / 1000;
    return backend == 1   ? QStringLiteral("IPO")
           : backend == 2 ? QStringLiteral("AIP")
                          : QStringLiteral("PRE");
}

// Disabling the S-meter bar also disables the value display and zeroes meterBar and sMeterMode.
// Disabling the squelch indicator clears squelchReadable, which the S-meter switch test reads.
void Panel::DisableControl(int control) {
    switch (control) {
        case ctl::kSqlIndicator:
            controls_.SetEnabled(control, false);
            state_.squelchReadable = false;
            break;
        case ctl::kSMeterBar:
            controls_.SetEnabled(ctl::kSMeterValue, false);
            controls_.SetEnabled(ctl::kSMeterBar, false);
            state_.meterBar = 0;
            state_.sMeterMode = 0;
            break;
        default:
            controls_.SetEnabled(control, false);
    }
}

// Squelch and S-meter are enabled first and then checked against the link, so each may be disabled
// again straight away. The default case also shows the control.
void Panel::EnableControl(int control) {
    RigLink& link = connection_.Link();
    switch (control) {
        case ctl::kSqlIndicator:
            controls_.SetEnabled(control, true);
            state_.squelchReadable = true;
            if (link.DcdType() != RIG_DCD_RIG) DisableControl(control);
            break;
        case ctl::kSMeterBar:
            for (int id : {ctl::kSMeterValue, ctl::kSMeterBar}) {
                controls_.SetEnabled(id, true);
                controls_.SetShown(id, true);
            }
            state_.sMeterMode = link.HasGetLevel(RIG_LEVEL_STRENGTH) ? 2
                                : link.HasGetLevel(RIG_LEVEL_RAWSTR) ? 1
                                                                     : 0;
            if (state_.sMeterMode == 0) DisableControl(ctl::kSMeterBar);
            break;
        default:
            controls_.SetEnabled(control, true);
            controls_.SetShown(control, true);
    }
}

// The order matters: every probed control is enabled first, and only then are the missing
// capabilities disabled.
void Panel::ProbeCapabilities() {
    RigLink& link = connection_.Link();
    TraceFile& trace = connection_.Trace();
    CIni& ini = app_.Ini();

    // A more capable model must not keep what an earlier one disabled.
    for (int id : kProbedControls) EnableControl(id);

    trace.Trace("rig_set_trn");
    link.SetTrn(RIG_TRN_OFF);

    const auto [start, end] = link.FirstRxRange();
    const auto [low, high] = ModelTuningRange(start, end);
    // The model's range is only the default: saved Setup limits override it.
    state_.lowerLimit = ini.GetInt(QStringLiteral("Setup"), QStringLiteral("LimiteInferiore"), low);
    state_.upperLimit =
        ini.GetInt(QStringLiteral("Setup"), QStringLiteral("LimiteSuperiore"), high);

    // The band menu is rebuilt from scratch, so rows cut for an earlier model come back.
    bandMenu_.clear();
    for (int r = 0; r <= BandTable::kGeneral; ++r) bandMenu_ << r;
    for (const auto& cut : kBandCuts)
        if (state_.upperLimit < cut.below) bandMenu_.removeAll(cut.row);

    controls_.SetCaption(ctl::kRangeText,
                         QStringLiteral("Range:") + NumEditBuffer::Grouped(state_.lowerLimit) +
                             QStringLiteral(" Hz\n") + NumEditBuffer::Grouped(state_.upperLimit) +
                             QStringLiteral(" Hz"));

    trace.Trace("rig_has_get_level");
    // 2 means a calibrated strength reading, 1 a raw one, and 0 none.
    state_.sMeterMode = link.HasGetLevel(RIG_LEVEL_STRENGTH) ? 2
                        : link.HasGetLevel(RIG_LEVEL_RAWSTR) ? 1
                                                             : 0;
    if (state_.sMeterMode == 0) DisableControl(ctl::kSMeterBar);
    if (link.DcdType() != RIG_DCD_RIG) DisableControl(ctl::kSqlIndicator);
    // This test must follow both checks above, since it reads the flags they set.
    controls_.SetEnabled(ctl::kSMeterSwitch, state_.squelchReadable || state_.sMeterMode != 0);

    trace.Trace("rig_strmode");
    state_.menuModes = MenuModesOf(link.ModeList());

    const vfo_t vfos = link.VfoList();
    // Each VFO button is disabled on its own: a radio listing only A and B loses C.
    if (!(vfos & RIG_VFO_A)) DisableControl(ctl::kVfoA);
    if (!(vfos & RIG_VFO_B)) DisableControl(ctl::kVfoB);
    if (!(vfos & RIG_VFO_C)) DisableControl(ctl::kVfoC);

    trace.Trace("rig_has_get_level PRE");
    if (link.HasGetLevel(RIG_LEVEL_PREAMP))
        state_.preTexts = StepTexts(link.PreampSteps());
    else
        DisableControl(ctl::kPre);
    trace.Trace("rig_has_get_level ATT");
    if (link.HasGetLevel(RIG_LEVEL_ATT))
        state_.attTexts = StepTexts(link.AttenuatorSteps());
    else
        DisableControl(ctl::kAtt);
    trace.Trace("rig_has_get_level AGC");
    // The names are cleared before loading, so a second probe does not append duplicates. Their
    // order is the index that ChooseAgc sends to the radio.
    state_.agcNames.clear();
    for (int i = 0; i < 7; ++i) state_.agcNames << app_.LoadText(kFirstAgcName + i);
    if (!link.HasGetLevel(RIG_LEVEL_AGC)) DisableControl(ctl::kAgc);
    state_.filterTexts.clear();
    for (int i = 0; i < 3; ++i) state_.filterTexts << app_.LoadText(kFirstFilterText + i);

    // Emitted only after the mode, level and AGC state above is filled in.
    emit MenuModesChanged(state_.menuModes);

    // The table pairs each function with its trace label only; the control to disable comes from
    // RigCommands::Info.
    const struct {
        Function function;
        const char* name;
    } probes[] = {{Function::NB, "NB"},     {Function::ANF, "ANF"},     {Function::NR, "NR"},
                  {Function::Fagc, "FAGC"}, {Function::Aip, "AIP"},     {Function::Apf, "APF"},
                  {Function::SqlM, "SQL"},  {Function::Comp, "COMP"},   {Function::Vox, "VOX"},
                  {Function::Tone, "TONE"}, {Function::Tsql, "TSQL"},   {Function::Mon, "MON"},
                  {Function::Mn, "MN"},     {Function::SBkin, "SBKIN"}, {Function::FBkin, "FBKIN"}};
    for (const auto& p : probes) {
        const FunctionInfo& info = RigCommands::Info(p.function);
        trace.Trace(QByteArray("rig_has_get_func ") + p.name);
        if (!link.HasGetFunc(info.bit)) {
            DisableControl(info.control);
        } else if (p.function == Function::Aip) {
            // The caption changes only for a supported AIP, and follows the connected model.
            controls_.SetCaption(ctl::kAIP, AipCaption(link.Model()));
        }
    }
    trace.Trace("rig_has_get_func ARO");
    // Without ARO, all four duplex controls are disabled together.
    if (!link.HasGetFunc(RIG_FUNC_ARO))
        for (int id : {ctl::kDupPlus, ctl::kDupMinus, ctl::kDupSet, ctl::kDupValue})
            DisableControl(id);
    // A single Changed signal covers the whole probe.
    emit Changed();
}

}  // namespace olvane
