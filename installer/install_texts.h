// install_texts.h: the installer's own ids and texts (captions, messages, status lines, file
// names).
#ifndef ORVANA_INSTALLER_INSTALL_TEXTS_H
#define ORVANA_INSTALLER_INSTALL_TEXTS_H

#include <array>

namespace vorinst {

// The controls of dialog "VORINST1", by their ids.
inline constexpr int kIdInstallPrograms = 101;
inline constexpr int kIdInstallDemoFiles = 102;
inline constexpr int kIdInstallProgramGroup = 103;
inline constexpr int kIdInstallFrom = 104;
inline constexpr int kIdInstallTo = 105;
inline constexpr int kIdStatusLine = 106;
inline constexpr int kIdViewTechNotes = 107;
inline constexpr int kIdViewLicenseInfo = 108;
inline constexpr int kIdStartInstall = 1;
inline constexpr int kIdCancelInstall = 2;

// The commands of menu "MENU1".
inline constexpr int kCmdExit = 901;
inline constexpr int kCmdImStuck = 902;
inline constexpr int kCmdAbout = 903;

// The topics of the installation help.
inline constexpr int kTopicTechNotes = 101;
inline constexpr int kTopicLicense = 102;
inline constexpr int kTopicImStuck = 105;

inline constexpr char kDialogName[] = "VORINST1";
inline constexpr char kMenuName[] = "MENU1";
inline constexpr char kVersion[] = "3.10";

// Captions.
inline constexpr char kCaptionProgram[] = "The Orvana Install Program";
inline constexpr char kCaptionGeneralError[] = "General Error";
inline constexpr char kCaptionInputError[] = "Input Error";
inline constexpr char kCaptionInstallError[] = "Install Error";
inline constexpr char kCaptionConfirmAction[] = "Confirm Action";

// Messages.
inline constexpr char kMsgAlreadyStarted[] = "Install program already started";
inline constexpr char kMsgConfirmCancel[] = "Installation will be cancelled, are you sure?";
inline constexpr char kMsgViewHelpFirst[] =
    "View the tech notes and license info before installing";
inline constexpr char kMsgNoOptions[] = "No installation options were selected";
inline constexpr char kMsgFromInvalid[] = "From directory is invalid";
inline constexpr char kMsgFilesNotFound[] = "Installation files not found in from directory";
inline constexpr char kMsgToInvalid[] = "To directory is invalid";
inline constexpr char kMsgConfirmStart[] = "Starting installation process, are you sure?";
inline constexpr char kMsgCouldNotCreate[] = "Could not create new directory";
inline constexpr char kMsgCouldNotSwitch[] = "Could not switch to new directory";
inline constexpr char kMsgSourceNotFound[] = "Source file not found, can not copy";
inline constexpr char kMsgDestinationNotCreated[] = "Destination file not created, can not copy";
inline constexpr char kMsgSettingsNotUpdated[] = "Could not update VOR0300.INI profile";
inline constexpr char kMsgGroupFailed[] = "Could not build program group or item";
inline constexpr char kMsgNotComplete[] = "Installation not complete, due to previous error";
inline constexpr char kMsgCompleted[] = "Installation completed successfully";
// Asked before demo files replace data files that hold the user's records.
inline constexpr char kMsgOverwriteData[] =
    "The data directory already holds records in:\n%1\nReplace them with the demo files? "
    "Answer No to keep your data files as they are.";

// Status lines.
inline constexpr char kStatusCreating[] = "Creating new directory... ";
inline constexpr char kStatusCopying[] = "Copying file... ";
inline constexpr char kStatusSettings[] = "Updating private profile...";

// Folders made under the install directory, and the distribution folder's data folders.
inline constexpr char kDataDirectory[] = "DATA";
inline constexpr char kBackupDirectory[] = "BACKUP";
inline constexpr char kDemoSource[] = "demo";
inline constexpr char kNewDataSource[] = "new";

inline constexpr char kSettingsFileName[] = "VOR0300.INI";
inline constexpr char kSettingsSection[] = "Orvana";
inline constexpr char kHelpFileName[] = "vorinst.html";
inline constexpr char kMainProgram[] = "vormain";

// The program files, copied in this order; the first one tells that the from directory holds the
// distribution. The libraries carry the search path "$ORIGIN", so they work from one folder.
inline constexpr std::array<const char*, 22> kProgramFiles = {
    "libvoriobt.so.3",  "libvorutil.so",     "libvorrpe.so",       "libvorresources.so",
    "libvorshell.so",   "libvorpostings.so", "libvorstatement.so", "libvormaintenance.so",
    "libvormasters.so", "libvorbills.so",    "libvorpaying.so",    "libvorregister.so",
    "libvorreports.so", kMainProgram,        kHelpFileName,        kSettingsFileName,
    "CATSUM.RPT",       "CHKREG.RPT",        "TAXDED.RPT",         "UNPAID.RPT",
    "VENLIST.RPT",      "VENPAY.RPT"};

// The data files, copied into the data directory; the security file comes first.
inline constexpr std::array<const char*, 8> kDataFiles = {
    "SEC0300.DAT", "BNK0300.DAT", "CAT0300.DAT", "FRM0300.DAT",
    "HST0300.DAT", "INV0300.DAT", "RPT0300.DAT", "VEN0300.DAT"};

// The program group: a menu folder with two items.
inline constexpr char kGroupName[] = "Kestrune";
inline constexpr char kItemProgram[] = "The Orvana";
inline constexpr char kItemHelp[] = "Installation Help";
inline constexpr char kGroupDirectoryFile[] = "kestrune.directory";
inline constexpr char kGroupMenuFile[] = "kestrune.menu";
inline constexpr char kProgramEntryFile[] = "kestrune-orvana.desktop";
inline constexpr char kHelpEntryFile[] = "kestrune-installation-help.desktop";

}  // namespace vorinst

#endif  // ORVANA_INSTALLER_INSTALL_TEXTS_H
