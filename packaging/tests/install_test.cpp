// The release installer, used as a user would: a silent install into a fresh folder, the installed saver run
// in its settings and full-screen modes, and a silent uninstall that must leave nothing of ours behind. The
// cases share one installation (an installer run is slow under emulation) and run in the order written.
#include "tests/support/win32/child_process.h"
#include "tests/support/win32/file_contents.h"
#include "tests/support/win32/test_folders.h"
#include "tests/support/win32/window_queries.h"

#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace test_support;

// Per-user settings key; the installer puts the install folder in its "Path" value, which the
// suite saves, clears and restores around the run.
constexpr char kSettingsKey[] = "SOFTWARE\\Quillon\\Frostvale 3D";
// Parent of the settings key; after uninstall it must exist exactly when it existed, with other
// contents, before the suite began.
constexpr char kCompanyKey[] = "SOFTWARE\\Quillon";
// The desktop value that names the active screen saver: the install sets it and the uninstall must
// clear it.
constexpr char kDesktopKey[] = "Control Panel\\Desktop";
constexpr char kSaverValue[] = "SCRNSAVE.EXE";
// Machine-wide Add/Remove Programs entry; it must be absent before the first case and gone again
// after the uninstall.
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Frostvale 3D";
// Active Setup component whose StubPath the other accounts run at sign-in; its machine copy is
// read in the 64-bit registry view.
constexpr char kActiveSetupKey[] =
    "Software\\Microsoft\\Active Setup\\Installed Components\\{86DF198C-4938-44FF-95A5-ECE211537ABC}";
constexpr char kSaverName[] = "frostvale3d.scr";
constexpr char kSettingsTitle[] = "Frostvale 3D Screensaver Settings";

// A directory at the path answers false, so a folder never passes for an installed file.
bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Names in a folder, "." and ".." left out.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    // A missing or unreadable folder gives an empty list, which the uninstall case takes as
    // nothing left.
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// Registry access; `view` selects the 64-bit view where the installer writes there.
bool KeyExists(HKEY root, const char* key, REGSAM view = 0) {
    HKEY opened = nullptr;
    // The view is OR-ed into the access mask, so 0 opens this process's default view and
    // KEY_WOW64_64KEY the 64-bit one.
    if (RegOpenKeyExA(root, key, 0, KEY_READ | view, &opened) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(opened);
    return true;
}

// False both for a missing key and for one with any subkey or value, so the caller deletes only a
// key that exists and holds nothing.
bool KeyIsEmpty(HKEY root, const char* key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return false;
    }
    DWORD subkeys = 0;
    DWORD values = 0;
    const LONG rc = RegQueryInfoKeyA(opened, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                                     nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(opened);
    return rc == ERROR_SUCCESS && subkeys == 0 && values == 0;
}

std::optional<std::string> ReadText(HKEY root, const char* key, const char* value, REGSAM view = 0) {
    char buffer[2048];
    // A value too long for the buffer makes the call fail, so it reads as absent rather than cut
    // short.
    DWORD size = sizeof buffer - 1;
    // Only KEY_WOW64_64KEY is mapped to the matching RRF flag; any other view argument reads the
    // default view.
    if (RegGetValueA(root, key, value, RRF_RT_REG_SZ | (view == KEY_WOW64_64KEY ? RRF_SUBKEY_WOW6464KEY : 0),
                     nullptr, buffer, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::string(buffer);
}

// Only REG_DWORD data is accepted; a value of another type reads as absent.
std::optional<DWORD> ReadNumber(HKEY root, const char* key, const char* value) {
    DWORD number = 0;
    DWORD size = sizeof number;
    if (RegGetValueA(root, key, value, RRF_RT_REG_DWORD, nullptr, &number, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return number;
}

// Absent text deletes the value instead of writing an empty string, so restoring a setting that
// did not exist before removes it again.
void WriteText(HKEY root, const char* key, const char* value, const std::optional<std::string>& text) {
    if (!text) {
        RegDeleteKeyValueA(root, key, value);
        return;
    }
    // The stored size counts the terminating zero, as REG_SZ data needs.
    RegSetKeyValueA(root, key, value, REG_SZ, text->c_str(), static_cast<DWORD>(text->size() + 1));
}

std::string SystemFolder() {
    char path[MAX_PATH];
    // On success n is the path length without the terminator; a failure returns 0 and gives an
    // empty string.
    const UINT n = GetSystemDirectoryA(path, MAX_PATH);
    return std::string(path, n);
}

// The particle designer's shortcut, in the Start menu of every account.
std::string DesignerShortcutPath() {
    char path[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, path))) {
        return {};
    }
    return std::string(path) + "\\Frostvale 3D\\Particle designer.lnk";
}

// Where 32-bit savers really live: what the screen-saver setting must name.
std::string SaverSettingPath() {
    char path[MAX_PATH];
    // Where this call returns 0 there is no separate 32-bit system folder, and the plain system
    // folder stands in.
    UINT n = GetSystemWow64DirectoryA(path, MAX_PATH);
    if (n == 0) {
        n = GetSystemDirectoryA(path, MAX_PATH);
    }
    return std::string(path, n) + "\\" + kSaverName;
}

// Empty when the process cannot be opened or queried, for one that has already exited, say; an
// empty image never matches a path.
std::string ProcessImage(DWORD pid) {
    std::string image;
    if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
        char path[MAX_PATH];
        DWORD size = MAX_PATH;
        if (QueryFullProcessImageNameA(process, 0, path, &size)) {
            // The query rewrites size with the characters it wrote, so the string takes the image
            // path exactly.
            image.assign(path, size);
        }
        CloseHandle(process);
    }
    return image;
}

// Polls every 200 ms until done returns true; unsigned tick subtraction stays correct across the
// counter's wrap. False once more than timeoutMs has passed with done still false.
bool WaitUntil(DWORD timeoutMs, const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        Sleep(200);
    }
    return true;
}

// All state is static so the installation made by the first case is seen by the later ones; each
// later case asserts installed_ first and stops if the install failed.
class InstalledRelease : public ::testing::Test {
  protected:
    // A fresh folder with a blank in its name, inside a parent of our own that the test removes.
    static inline std::unique_ptr<TempFolder> parent_;
    static inline std::string parentFolder_;
    static inline std::string installFolder_;
    static inline std::optional<std::string> savedSaverSetting_;
    static inline std::optional<std::string> savedPath_;
    static inline bool companyKeyExisted_ = false;
    static inline bool installed_ = false;

    static void SetUpTestSuite() {
        parent_ = std::make_unique<TempFolder>("release");
        // Drops the last character of the temporary path, its trailing separator, giving the
        // parent as the installer and FolderEntries take it.
        parentFolder_ = parent_->Path().substr(0, parent_->Path().size() - 1);
        installFolder_ = parentFolder_ + "\\Frostvale 3D";

        // Both user values are read before being cleared, so TearDownTestSuite can put back
        // exactly what was there, absence included.
        savedSaverSetting_ = ReadText(HKEY_CURRENT_USER, kDesktopKey, kSaverValue);
        savedPath_ = ReadText(HKEY_CURRENT_USER, kSettingsKey, "Path");
        WriteText(HKEY_CURRENT_USER, kDesktopKey, kSaverValue, std::nullopt);
        WriteText(HKEY_CURRENT_USER, kSettingsKey, "Path", std::nullopt);
        // The settings key is removed so that whatever the registry case finds there was written
        // by this installer.
        RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
        // An empty company key is a leftover of other tests; one with other contents must survive.
        if (KeyIsEmpty(HKEY_CURRENT_USER, kCompanyKey)) {
            RegDeleteKeyA(HKEY_CURRENT_USER, kCompanyKey);
        }
        // Recorded after the cleanup above: false when the company key was missing or an empty
        // leftover, true only when it holds something else.
        companyKeyExisted_ = KeyExists(HKEY_CURRENT_USER, kCompanyKey);
    }

    // Restores only the two user values; the keys and files the install made are the uninstall
    // case's concern.
    static void TearDownTestSuite() {
        WriteText(HKEY_CURRENT_USER, kDesktopKey, kSaverValue, savedSaverSetting_);
        WriteText(HKEY_CURRENT_USER, kSettingsKey, "Path", savedPath_);
        // Destroying the TempFolder removes the parent folder made for this suite.
        parent_.reset();
    }
};

TEST_F(InstalledRelease, SilentInstallPutsTheFilesInPlace) {
    // Checked first so the later cases never judge an installation this run did not make.
    ASSERT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey))
        << "an earlier installation is still registered";
    // NSIS wants the folder as the last argument, unquoted even with blanks.
    ChildProcess setup("\"" FROSTVALE_SETUP "\" /S /D=" + installFolder_);
    ASSERT_TRUE(setup.Started()) << "cannot start " FROSTVALE_SETUP ": error " << GetLastError();
    // Five minutes at most for the whole installer run.
    ASSERT_TRUE(setup.Wait(300000)) << "the installer did not finish";
    ASSERT_EQ(setup.ExitCode(), 0u);
    // Set only after a clean exit with code 0; each later case asserts it before doing anything.
    installed_ = true;

    // The saver in the system folder, the rest in the install folder; the shipped files are the built ones.
    const std::string savers[] = {SystemFolder() + "\\" + kSaverName, SaverSettingPath()};
    for (const std::string& saver : savers) {
        EXPECT_TRUE(FileExists(saver)) << saver;
    }
    // Comparing with the copy in ProgramFolder shows the installer shipped the saver that was
    // built, not an older one.
    EXPECT_EQ(ReadFile(savers[0]), ReadFile(ProgramFolder() + kSaverName));
    for (const char* name : {"packvfs.dll", "sparkbank.dll"}) {
        EXPECT_EQ(ReadFile(installFolder_ + "\\" + name), ReadFile(ProgramFolder() + name)) << name;
    }
    for (const char* name : {"zero.exe", "runtime.dll", "frostvale.pak", "Info\\help.html", "packvfs.decls",
                             "sparkbank.decls", "readme.txt", "uninstall.exe", "Info\\designer\\index.html",
                             "Info\\designer\\sparkbank_wasm.js", "Info\\designer\\designer.md"}) {
        EXPECT_TRUE(FileExists(installFolder_ + "\\" + name)) << name;
    }
    EXPECT_TRUE(FileExists(DesignerShortcutPath())) << DesignerShortcutPath();
    EXPECT_FALSE(FileExists(installFolder_ + "\\" + kSaverName))
        << "the saver belongs in the system folder only";
}

TEST_F(InstalledRelease, RegistryNamesTheInstallation) {
    ASSERT_TRUE(installed_);
    // Must equal the folder given with /D exactly, the blank in its name included.
    EXPECT_EQ(ReadText(HKEY_CURRENT_USER, kSettingsKey, "Path"), installFolder_);
    const auto saverSetting = ReadText(HKEY_CURRENT_USER, kDesktopKey, kSaverValue);
    ASSERT_TRUE(saverSetting);
    // Compared with SamePath rather than as text, so two spellings of the same file both pass.
    EXPECT_TRUE(SamePath(*saverSetting, SaverSettingPath())) << *saverSetting;

    // Add/Remove Programs.
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName"), "Frostvale 3D Screensaver");
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion"), FROSTVALE_VERSION);
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, kUninstallKey, "Publisher"), "Quillon");
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString"),
              "\"" + installFolder_ + "\\uninstall.exe\"");
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, kUninstallKey, "QuietUninstallString"),
              "\"" + installFolder_ + "\\uninstall.exe\" /S");
    const auto icon = ReadText(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayIcon");
    ASSERT_TRUE(icon);
    // DisplayIcon may carry an index after a comma; the part before the last comma must be an
    // existing file. Without a comma rfind gives npos and substr keeps the whole string.
    EXPECT_TRUE(FileExists(icon->substr(0, icon->rfind(',')))) << *icon;
    // In KB: at least the size of the saver.
    EXPECT_GE(ReadNumber(HKEY_LOCAL_MACHINE, kUninstallKey, "EstimatedSize").value_or(0),
              ReadFile(SaverSettingPath()).value_or("").size() / 1024);

    // Every other account gets "Path" at its next sign-in.
    const auto stub = ReadText(HKEY_LOCAL_MACHINE, kActiveSetupKey, "StubPath", KEY_WOW64_64KEY);
    ASSERT_TRUE(stub);
    // Only this fragment is required: the command must write the install folder, quoted, as Path
    // into each account's settings key.
    EXPECT_NE(stub->find("\"HKCU\\SOFTWARE\\Quillon\\Frostvale 3D\" /v Path /t REG_SZ /d \"" +
                         installFolder_ + "\" /f"),
              std::string::npos)
        << *stub;
}

TEST_F(InstalledRelease, ShippedFilesCarryTheVersion) {
    ASSERT_TRUE(installed_);
    struct Case {
        std::string path;
        std::string fileName;
    };
    // The saver is checked where the screen-saver setting points, the two DLLs in the install
    // folder.
    const Case cases[] = {{SaverSettingPath(), kSaverName},
                          {installFolder_ + "\\packvfs.dll", "packvfs.dll"},
                          {installFolder_ + "\\sparkbank.dll", "sparkbank.dll"}};
    std::set<std::string> descriptions;
    for (const Case& file : cases) {
        SCOPED_TRACE(file.fileName);
        const DWORD size = GetFileVersionInfoSizeA(file.path.c_str(), nullptr);
        ASSERT_GT(size, 0u);
        std::vector<char> block(size);
        ASSERT_TRUE(GetFileVersionInfoA(file.path.c_str(), 0, size, block.data()));

        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
        // MAKELONG puts its second argument in the high word: version 1.2.3 gives ms 0x00010002
        // and ls 0x00030000, so the fourth field must be 0.
        const DWORD ms = MAKELONG(FROSTVALE_VERSION_MINOR, FROSTVALE_VERSION_MAJOR);
        const DWORD ls = MAKELONG(0, FROSTVALE_VERSION_PATCH);
        EXPECT_EQ(fixed->dwFileVersionMS, ms);
        EXPECT_EQ(fixed->dwFileVersionLS, ls);
        EXPECT_EQ(fixed->dwProductVersionMS, ms);
        EXPECT_EQ(fixed->dwProductVersionLS, ls);

        // Reads one string from the 040904B0 table; a missing one becomes "(missing)", so the
        // checks below fail with a readable value.
        auto text = [&](const char* name) {
            char* value = nullptr;
            UINT chars = 0;
            const std::string query = std::string("\\StringFileInfo\\040904B0\\") + name;
            if (!VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &chars)) {
                return std::string("(missing)");
            }
            return std::string(value);
        };
        EXPECT_EQ(text("ProductName"), "Frostvale 3D");
        EXPECT_EQ(text("CompanyName"), "Quillon");
        EXPECT_EQ(text("FileVersion"), FROSTVALE_VERSION);
        EXPECT_EQ(text("ProductVersion"), FROSTVALE_VERSION);
        EXPECT_EQ(text("OriginalFilename"), file.fileName);
        descriptions.insert(text("FileDescription"));
    }
    EXPECT_EQ(descriptions.size(), 3u) << "each file says what it is";
    // Needed beside the size check: two real descriptions and one missing one still make three
    // entries.
    EXPECT_FALSE(descriptions.count("(missing)"));
}

TEST_F(InstalledRelease, InstalledSaverKeepsItsSettingsInTheInstallFolder) {
    ASSERT_TRUE(installed_);
    // Runs the installed saver with /c, its settings mode, from the system folder.
    ChildProcess saver("\"" + SystemFolder() + "\\" + kSaverName + "\" /c");
    ASSERT_TRUE(saver.Started());
    bool dialogSeen = false;
    // The callback runs during the wait; it closes the settings window once, the first time it is
    // visible under the expected title.
    const bool ended = saver.Wait(
        60000,
        [&] {
            for (HWND window : WindowsOfProcess(saver.Id())) {
                if (!dialogSeen && IsWindowVisible(window) && WindowText(window) == kSettingsTitle) {
                    dialogSeen = true;
                    // Posted, not sent, so this thread never blocks on the saver's message loop.
                    PostMessageA(window, WM_CLOSE, 0, 0);
                }
            }
        },
        50);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(saver.ExitCode(), 0u);
    // Closing the dialog saves: the saver found the folder the installer recorded.
    EXPECT_TRUE(FileExists(installFolder_ + "\\Controls.cfg"));
    EXPECT_TRUE(FileExists(installFolder_ + "\\ControlsAdj.cfg"));
}

TEST_F(InstalledRelease, InstalledSaverStartsTheInstalledEngine) {
    ASSERT_TRUE(installed_);
    // The child gets FROSTVALE_ZERO_LIFETIME_MS in its environment; the case expects the saver to
    // end within the minute.
    ChildProcess saver("\"" + SystemFolder() + "\\" + kSaverName + "\" /s",
                       "FROSTVALE_ZERO_LIFETIME_MS=4000");
    ASSERT_TRUE(saver.Started());
    std::set<DWORD> looked;
    std::string engineImage;
    const bool ended = saver.Wait(
        60000,
        [&] {
            for (HWND window : TopLevelWindows()) {
                DWORD pid = 0;
                GetWindowThreadProcessId(window, &pid);
                // Each process is looked up once, only through a visible window, and the search
                // stops once the engine has been found.
                if (engineImage.empty() && IsWindowVisible(window) && looked.insert(pid).second) {
                    const std::string image = ProcessImage(pid);
                    // Only the installed copy counts, so a zero.exe started from any other folder
                    // does not pass.
                    if (SamePath(image, installFolder_ + "\\zero.exe")) {
                        engineImage = image;
                    }
                }
            }
        },
        50);
    ASSERT_TRUE(ended) << "the saver did not end after the engine";
    EXPECT_EQ(saver.ExitCode(), 0u);
    EXPECT_FALSE(engineImage.empty()) << "no window of " << installFolder_ << "\\zero.exe was seen";
}

TEST_F(InstalledRelease, SilentUninstallLeavesNothingOfOurs) {
    ASSERT_TRUE(installed_);
    ChildProcess uninstall("\"" + installFolder_ + "\\uninstall.exe\" /S");
    ASSERT_TRUE(uninstall.Started());
    // This wait covers only the first uninstaller process; the folder check below waits for the
    // rest.
    ASSERT_TRUE(uninstall.Wait(60000));
    EXPECT_EQ(uninstall.ExitCode(), 0u);
    // The uninstaller hands over to a copy of itself outside the folder; removing the folder is its last
    // step.
    EXPECT_TRUE(WaitUntil(300000, [] { return !FolderExists(installFolder_); }))
        << "left in the install folder: " << ::testing::PrintToString(FolderEntries(installFolder_));
    // The parent folder must end empty too: nothing may be left beside the install folder.
    EXPECT_EQ(FolderEntries(parentFolder_), std::vector<std::string>{});

    // Both saver paths, the Start menu shortcut and every value the install set must be gone.
    EXPECT_FALSE(FileExists(SaverSettingPath()));
    EXPECT_FALSE(FileExists(SystemFolder() + "\\" + kSaverName));
    EXPECT_FALSE(FileExists(DesignerShortcutPath())) << DesignerShortcutPath();
    EXPECT_FALSE(ReadText(HKEY_CURRENT_USER, kDesktopKey, kSaverValue));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));
    // The company key must be as it was: gone when the install created it, kept when it held other
    // contents.
    EXPECT_EQ(KeyExists(HKEY_CURRENT_USER, kCompanyKey), companyKeyExisted_);
    // Active Setup is checked under the user as well as in the machine's 64-bit view.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kActiveSetupKey));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kActiveSetupKey, KEY_WOW64_64KEY));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
}

} // namespace
