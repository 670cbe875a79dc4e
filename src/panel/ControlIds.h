#pragma once
// Identifiers of the panel's controls. The core keeps each control's caption and lit, enabled
// and shown states under its identifier; the window shows them.

namespace olvane::ctl {

// Frequency display and tuning
constexpr int kDisplay = 1000;
constexpr int kSetRtx = 3;
constexpr int kSynchronize = 1111;
constexpr int kRangeText = 1050;
// Operating controls
constexpr int kVfoA = 1031;
constexpr int kVfoB = 1032;
constexpr int kVfoC = 1038;
constexpr int kVfoAtoB = 4;
constexpr int kSplit = 1040;
constexpr int kMode = 1015;
constexpr int kFilter = 1028;
constexpr int kBand = 1052;
constexpr int kStatusLine1 = 1042;
constexpr int kStatusLine2 = 1043;
// Levels
constexpr int kAtt = 1030;
constexpr int kPre = 1034;
constexpr int kAgc = 1035;
// Functions
constexpr int kNB = 1036;
constexpr int kANF = 1039;
constexpr int kNR = 1044;
constexpr int kFAGC = 1057;
constexpr int kAIP = 1058;
constexpr int kAPF = 1059;
constexpr int kSQL = 1060;
constexpr int kComp = 1048;
constexpr int kVox = 1539;
constexpr int kTone = 1037;
constexpr int kTSQL = 1538;
constexpr int kMon = 1540;
constexpr int kMN = 1061;
constexpr int kSBKin = 1544;
constexpr int kFBKin = 1545;
// Duplex
constexpr int kDupPlus = 1049;
constexpr int kDupMinus = 1051;
constexpr int kDupSet = 1053;
constexpr int kDupValue = 1009;
// Meter and squelch
constexpr int kSMeterValue = 1007;
constexpr int kSMeterBar = 1164;
constexpr int kSqlIndicator = 1008;
constexpr int kSMeterSwitch = 1062;
// Others
constexpr int kPowerOn = 1543;
constexpr int kPowerOff = 1546;
constexpr int kHookClipboard = 1041;
constexpr int kExit = 1094;
constexpr int kDonate = 1095;
constexpr int kMini = 1112;
constexpr int kStation = 1047;
constexpr int kLocalClock = 1143;
constexpr int kUtcClock = 1144;

}  // namespace olvane::ctl
