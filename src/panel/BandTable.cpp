/*
 * Keeps the fourteen band rows. A compiled-in table gives the defaults, Load overlays the "Banda"
 * settings key by key, and the Save methods write back the everyday values, the full limits or one
 * stacking register. Limit keys come from one table of suffixes and member pointers, so reading,
 * writing and deleting walk the same twelve keys in the same order. BandOf and SubBandMode look
 * frequencies up in the current, possibly edited, limits.
 */
#include "BandTable.h"

#include "base/Ini.h"
#include "rig/ModeTable.h"

namespace olvane {

namespace {

const QString kBanda = QStringLiteral("Banda");

// The aggregate follows BandLimits' member order low, high, cw, lsb, usb, fm, rtty; an empty {}
// sub-band is 0/0, which Present treats as absent.
BandRow row(const char* name, int low, int high, int last, int mode, SubBand cw, SubBand lsb,
            SubBand usb, SubBand fm, SubBand rtty) {
    BandRow r;
    r.name = QString::fromLatin1(name);
    r.limits = {low, high, cw, lsb, usb, fm, rtty};
    r.lastFrequency = last;
    r.lastMode = mode;
    return r;
}

// Built once on first use; the row order must match kMenuTexts and row numbers such as 12 in
// ListText. In "40", CW ends at 7035000, RTTY covers 7035001..7040000 and LSB starts at 7040001.
const std::array<BandRow, BandTable::kRows>& builtIn() {
    static const std::array<BandRow, BandTable::kRows> rows = {
        row("160", 1800000, 2000000, 1830000, 3, {1800000, 1838000}, {1838001, 2000000}, {}, {},
            {1830000, 1834000}),
        row("80", 3500000, 4000000, 3650000, 0, {3500000, 3580000}, {3580001, 4000000}, {}, {},
            {3590000, 3610000}),
        row("40", 7000000, 7300000, 7050000, 0, {7000000, 7035000}, {7040001, 7300000}, {}, {},
            {7035001, 7040000}),
        row("30", 10100000, 10150000, 10125000, 3, {10100000, 10140000}, {}, {}, {},
            {10140001, 10150000}),
        row("20", 14000000, 14350000, 14175000, 1, {14000000, 14090000}, {}, {14100001, 14350000},
            {}, {14090001, 14100000}),
        row("17", 18068000, 18168000, 18118000, 1, {18068000, 18100000}, {}, {18109001, 18168000},
            {}, {18100001, 18109000}),
        row("15", 21000000, 21450000, 21225000, 1, {21000000, 21100000}, {}, {21120001, 21450000},
            {}, {21100001, 21120000}),
        row("12", 24890000, 24990000, 24940000, 1, {24890000, 24920000}, {}, {24930001, 24990000},
            {}, {24920001, 24930000}),
        row("10", 28000000, 29700000, 28500000, 1, {28000000, 28075000}, {}, {28125001, 29510000},
            {29510001, 29700000}, {28075001, 28125000}),
        row("6", 50000000, 54000000, 50500000, 1, {50000000, 50100000}, {}, {50100001, 54000000},
            {}, {}),
        row("2", 144000000, 148000000, 144300000, 1, {144000000, 144100000}, {},
            {144100001, 145000000}, {145000001, 148000000}, {}),
        row("70", 430000000, 440000000, 435500000, 5, {}, {}, {}, {430000000, 440000000}, {}),
        row("23", 1240000000, 1298000000, 1250000000, 5, {}, {}, {}, {1240000000, 1298000000}, {}),
        row("General", 30000, 1299000000, 15100000, 2, {}, {}, {}, {}, {}),
    };
    return rows;
}

const char* const kMenuTexts[] = {"160 mt 1.8MHz", "80 mt 3.5MHz", "40 mt 7MHz",  "30 mt 10MHz",
                                  "20 mt 14MHz",   "17 mt 18MHz",  "15 mt 21MHz", "12 mt 24MHz",
                                  "10 mt 28MHz",   "6 mt 50MHz",   "2 mt 144MHz", "70 cm 430MHz",
                                  "23 cm 1240MHz", "General"};

// The ten sub-band keys of a row, in the order of BandLimits' members, paired low/high.
struct LimitKey {
    const char* suffix;
    // Exactly one of plain and sub is set: plain selects a band edge, and sub selects a sub-band
    // whose end is chosen by high.
    int BandLimits::*plain;
    SubBand BandLimits::*sub;
    bool high;
};
// The row name plus a suffix gives the key, e.g. "20_limite_downCW" for the lower CW edge of the
// 20 row.
const LimitKey kLimitKeys[] = {
    {"_limite_down", &BandLimits::low, nullptr, false},
    {"_limite_up", &BandLimits::high, nullptr, true},
    {"_limite_downCW", nullptr, &BandLimits::cw, false},
    {"_limite_upCW", nullptr, &BandLimits::cw, true},
    {"_limite_downRTTY", nullptr, &BandLimits::rtty, false},
    {"_limite_upRTTY", nullptr, &BandLimits::rtty, true},
    {"_limite_downLSB", nullptr, &BandLimits::lsb, false},
    {"_limite_upLSB", nullptr, &BandLimits::lsb, true},
    {"_limite_downUSB", nullptr, &BandLimits::usb, false},
    {"_limite_upUSB", nullptr, &BandLimits::usb, true},
    {"_limite_downFM", nullptr, &BandLimits::fm, false},
    {"_limite_upFM", nullptr, &BandLimits::fm, true},
};

// A stored register mode: a mode name, or the program's mode index as a number.
QString StackedMode(const QString& text) {
    // Text that parses as an integer is taken as a mode index; any other text must match a mode
    // name, and an unknown name yields an empty mode.
    bool number = false;
    const int index = text.trimmed().toInt(&number);
    if (number) return ModeTable::Name(index);
    const int named = ModeTable::IndexOfName(text.trimmed());
    return named < 0 ? QString() : ModeTable::Name(named);
}

int& limitField(BandLimits& l, const LimitKey& k) {
    // Returns a reference so that Load can assign through the same selector that SaveLimits reads.
    if (k.plain) return l.*k.plain;
    SubBand& s = l.*k.sub;
    return k.high ? s.high : s.low;
}

int limitValue(const BandLimits& l, const LimitKey& k) {
    return limitField(const_cast<BandLimits&>(l), k);
}

}  // namespace

BandTable::BandTable() : rows_(builtIn()) {}

const BandRow& BandTable::BuiltIn(int r) {
    return builtIn()[static_cast<size_t>(r)];
}

QString BandTable::MenuText(int r) {
    return r >= 0 && r < kRows ? QString::fromLatin1(kMenuTexts[r]) : QString();
}

QString BandTable::ListText(int r) {
    // The limits dialog names the 23 cm band by its 1249 MHz segment.
    return r == 12 ? QStringLiteral("23 cm 1249MHz") : MenuText(r);
}

void BandTable::Load(const CIni& ini) {
    for (int r = 0; r < kRows; ++r) {
        BandRow& row = rows_[r];
        const BandRow& def = BuiltIn(r);
        // Each key falls back to the built-in value of the same row, so a missing key keeps the
        // compiled default.
        auto get = [&](const QString& suffix, int fallback) {
            return ini.GetInt(kBanda, row.name + suffix, fallback);
        };
        row.lastFrequency = get(QStringLiteral("_freq"), def.lastFrequency);
        row.lastMode = get(QStringLiteral("_modo"), def.lastMode);
        // The filter has no built-in value per row; 2 is the default for every band.
        row.lastFilter = get(QStringLiteral("_filtro"), 2);
        for (const LimitKey& k : kLimitKeys)
            limitField(row.limits, k) =
                get(QString::fromLatin1(k.suffix), limitValue(def.limits, k));
        // Registers 0..2 are stored as C1..C3, e.g. "160_C1_freq"; a missing frequency loads as 0,
        // an empty register.
        for (int c = 0; c < 3; ++c) {
            row.stacking[c].frequency =
                ini.GetInt(kBanda, QStringLiteral("%1_C%2_freq").arg(row.name).arg(c + 1), 0);
            row.stacking[c].mode = StackedMode(
                ini.GetString(kBanda, QStringLiteral("%1_C%2_modo").arg(row.name).arg(c + 1)));
        }
    }
}

void BandTable::Save(CIni& ini) const {
    for (const BandRow& row : rows_) {
        ini.WriteInt(kBanda, row.name + QStringLiteral("_freq"), row.lastFrequency);
        ini.WriteInt(kBanda, row.name + QStringLiteral("_modo"), row.lastMode);
        ini.WriteInt(kBanda, row.name + QStringLiteral("_filtro"), row.lastFilter);
        // Of the limits, only the band edges are written here; the sub-bands are written by
        // SaveLimits.
        ini.WriteInt(kBanda, row.name + QStringLiteral("_limite_up"), row.limits.high);
        ini.WriteInt(kBanda, row.name + QStringLiteral("_limite_down"), row.limits.low);
    }
}

void BandTable::SaveLimits(CIni& ini) const {
    for (const BandRow& row : rows_) {
        for (const LimitKey& k : kLimitKeys)
            ini.WriteInt(kBanda, row.name + QString::fromLatin1(k.suffix),
                         limitValue(row.limits, k));
    }
}

void BandTable::RestoreDefaultLimits(CIni& ini) {
    for (int r = 0; r < kRows; ++r) {
        // Deleting the keys makes a later Load fall back to the built-in limits as well.
        rows_[r].limits = BuiltIn(r).limits;
        for (const LimitKey& k : kLimitKeys)
            ini.DeleteKey(kBanda, rows_[r].name + QString::fromLatin1(k.suffix));
    }
}

void BandTable::SaveStacking(CIni& ini, int r, int index) const {
    // rows_ is indexed without a check: r must be 0..13 and index 0..2.
    const BandRow& row = rows_[r];
    ini.WriteInt(kBanda, QStringLiteral("%1_C%2_freq").arg(row.name).arg(index + 1),
                 row.stacking[index].frequency);
    ini.WriteString(kBanda, QStringLiteral("%1_C%2_modo").arg(row.name).arg(index + 1),
                    row.stacking[index].mode);
}

int BandTable::BandOf(int f) const {
    // Only rows 0..12 are searched, so General never matches; the first row containing f wins,
    // e.g. 14074000 gives row 4, "20".
    for (int r = 0; r < kBands; ++r)
        if (rows_[r].limits.low <= f && f <= rows_[r].limits.high) return r;
    return -1;
}

int BandTable::SubBandMode(int f) const {
    constexpr int kLsb = 0, kUsb = 1, kCw = 3, kRtty = 4, kFm = 5;
    // All rows are scanned, General included, though it has no sub-bands.
    for (const BandRow& row : rows_) {
        const BandLimits& l = row.limits;
        int mode = -1;
        // Later tests override earlier ones, so RTTY beats CW, CW beats LSB, and so on. E.g.
        // 14095000 is past CW (which ends at 14090000) but inside RTTY 14090001..14100000, giving
        // 4; 5000000 lies in no sub-band and gives -1.
        if (l.fm.Contains(f)) mode = kFm;
        if (l.usb.Contains(f)) mode = kUsb;
        if (l.lsb.Contains(f)) mode = kLsb;
        if (l.cw.Contains(f)) mode = kCw;
        if (l.rtty.Contains(f)) mode = kRtty;
        if (mode >= 0) return mode;
    }
    return -1;
}

}  // namespace olvane
