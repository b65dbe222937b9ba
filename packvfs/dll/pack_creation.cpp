// PACK_CreatePackFile: the portable pack writer over Windows file calls, with the progress picture drawn
// onto the host window from inside the encoder's progress callback.
#include "packvfs/dll/dll_state.h"
#include "packvfs/dll/host_display.h"
#include "packvfs/dll/resource_ids.h"
#include "packvfs/format/pack_writer.h"
#include "packvfs/packvfs.h"
#include "packvfs/format/progress_layout.h"
#include "win32_gdi/gdi_handles.h"
#include "win32_gdi/scoped_dc.h"

#include <cctype>
#include <ctime>
#include <memory>
#include <windows.h>

namespace packvfs {

namespace {

// Lists folders in the file system's own order and reads files whole.
class WindowsFileSystem final : public PackFileSystem {
  public:
    char Separator() const override { return '\\'; }

    // folderPath must already end in a separator, since the pattern is formed by appending '*'
    // directly: "data\" gives "data\*". Entries are appended to what is already there, '.' and
    // '..' included where the system reports them; a folder that cannot be opened returns false.
    bool ListFolder(const std::string& folderPath, std::vector<FolderEntry>& entries) override {
        WIN32_FIND_DATAA found{};
        HANDLE search = FindFirstFileA((folderPath + "*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            return false;
        }
        const std::unique_ptr<void, decltype(&FindClose)> searchCloser(search, &FindClose);
        do {
            entries.push_back({found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
        } while (FindNextFileA(search, &found));
        return true;
    }

    // Reads the file with one ReadFile call; sizes of 0x7FFFFFFF bytes and more are refused, and a
    // short read counts as failure. An empty file succeeds without reading.
    bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) override {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return false;
        }
        // Closed on every way out: sizing the buffer throws for a file this process cannot hold.
        const std::unique_ptr<void, decltype(&CloseHandle)> fileCloser(file, &CloseHandle);
        LARGE_INTEGER length{};
        if (!GetFileSizeEx(file, &length) || length.QuadPart >= 0x7FFFFFFF) {
            return false;
        }
        bytes.resize(static_cast<std::size_t>(length.QuadPart));
        DWORD got = 0;
        return bytes.empty() ||
               (::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                got == bytes.size());
    }
};

// Makes the path absolute and lower-cased, so different spellings of one file compare equal; if
// GetFullPathNameA fails or needs more than the buffer, the given path is used, only lower-cased.
// Example: "Out.PAK" with current folder C:\Work becomes "c:\work\out.pak".
std::string FullPath(const std::string& path) {
    char buffer[MAX_PATH * 2];
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    std::string full = (n > 0 && n < sizeof buffer) ? std::string(buffer, n) : path;
    for (char& c : full) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return full;
}

// The pack file, created (or emptied) for writing while others may read it.
class WindowsPackOutput final : public PackOutput {
  public:
    // When CreateFileA fails, file_ stays INVALID_HANDLE_VALUE, IsOpen is false and every Write
    // fails.
    explicit WindowsPackOutput(const std::string& path)
        : file_(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr)),
          fullPath_(FullPath(path)) {}
    ~WindowsPackOutput() override {
        if (file_ != INVALID_HANDLE_VALUE) {
            CloseHandle(file_);
        }
    }
    WindowsPackOutput(const WindowsPackOutput&) = delete;
    WindowsPackOutput& operator=(const WindowsPackOutput&) = delete;

    bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }
    bool Write(std::span<const std::uint8_t> bytes) override {
        DWORD written = 0;
        return IsOpen() &&
               ::WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size();
    }
    // Compares normalized paths, so ".\OUT.pak" and the full form of the pack being written match.
    bool IsOutputFile(const std::string& path) override { return FullPath(path) == fullPath_; }

  private:
    HANDLE file_;
    std::string fullPath_;
};

// Asks for a 7-point font at the screen's vertical DPI; the minus sign requests character height.
// At 96 DPI, MulDiv(7, 96, 72) rounds 9.33 to 9, so the height is -9. The screen DC lives only
// until the end of that expression.
HFONT CreateProgressFont() {
    const int height = -MulDiv(7, GetDeviceCaps(win32_gdi::WindowDc(nullptr).Get(), LOGPIXELSY), 72);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Comic Sans MS");
}

HBITMAP LoadPicture(int id) {
    return LoadBitmapA(Dll().module, MAKEINTRESOURCEA(id));
}

// The progress resources of one pack creation: the 300 x 47 canvas, the three bitmaps and the two fonts
// (font 1 writes the percentages, font 2 the file's path).
class ProgressDisplay final : public PackProgress {
  public:
    // Members are built in declaration order, so canvas_ starts empty and is filled in the body
    // with a screen-compatible bitmap the size of the progress picture; start_ marks where the
    // elapsed time is counted from.
    explicit ProgressDisplay(int level)
        : level_(level), background_(LoadPicture(IDB_PROGRESS_BACKGROUND)),
          inputBar_(LoadPicture(IDB_PROGRESS_INPUT)), outputBar_(LoadPicture(IDB_PROGRESS_OUTPUT)),
          percentFont_(CreateProgressFont()), pathFont_(CreateProgressFont()), start_(std::time(nullptr)) {
        const win32_gdi::WindowDc screen(nullptr);
        canvas_.Reset(CreateCompatibleBitmap(screen.Get(), kProgressWidth, kProgressHeight));
    }

    // Only stored; the next Advance draws with this path and length.
    void FileStarted(const std::string& walkedPath, std::uint32_t length) override {
        walkedPath_ = walkedPath;
        length_ = length;
    }

    void Advance(std::uint32_t inputRead, std::uint32_t outputWritten) override {
        DrawPackProgress(inputRead, outputWritten);
    }

    // The whole canvas in black over the last progress picture.
    void Finish() {
        {
            // The canvas DC is closed before blitting because a bitmap can be selected into only
            // one DC, and BlitToHostWindow selects it into its own.
            win32_gdi::MemoryDc canvas(nullptr, canvas_.Get());
            PatBlt(canvas.Get(), 0, 0, kProgressWidth, kProgressHeight, BLACKNESS);
        }
        BlitToHostWindow(canvas_.Get(), kProgressWidth, kProgressHeight);
    }

  private:
    // Layers are painted back to front onto the off-screen canvas: background, path, input bar and
    // its percentage in white, output bar and its percentage in black, then the status line. Only
    // the finished canvas is copied to the window, so no partial frame is shown.
    void DrawPackProgress(std::uint32_t sourcePos, std::uint32_t destPos) {
        const ProgressLayout layout = LayOutProgress(sourcePos, destPos, length_);
        {
            win32_gdi::MemoryDc canvas(nullptr, canvas_.Get());
            HDC dc = canvas.Get();
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(0, 0, 0));
            {
                win32_gdi::MemoryDc picture(dc, background_.Get());
                BitBlt(dc, 0, 0, kProgressWidth, kProgressHeight, picture.Get(), 0, 0, SRCCOPY);
            }
            {
                const win32_gdi::SelectedObject font(dc, pathFont_.Get());
                TextOutA(dc, 3, 14, walkedPath_.c_str(), static_cast<int>(walkedPath_.size()));
            }
            if (layout.InputBarWidth() > 0) {
                win32_gdi::MemoryDc bar(dc, inputBar_.Get());
                // Stretches the bar bitmap's 1-pixel-wide column across the width the layout
                // computed.
                StretchBlt(dc, layout.InputBarX(), kBarTop, layout.InputBarWidth(), kBarHeight, bar.Get(), 0,
                           0, 1, kBarHeight, SRCCOPY);
            }
            const win32_gdi::SelectedObject font(dc, percentFont_.Get());
            int x = 0;
            // Text widths are measured with the percentage font selected just above, so the layout
            // places the text as it will be drawn; each text is drawn only when the layout gives
            // it a position.
            if (layout.SourceTextX(TextWidth(dc, layout.sourceText), x)) {
                SetTextColor(dc, RGB(255, 255, 255));
                TextOutA(dc, x, 30, layout.sourceText.c_str(), static_cast<int>(layout.sourceText.size()));
            }
            if (layout.OutputBarWidth() > 0) {
                win32_gdi::MemoryDc bar(dc, outputBar_.Get());
                StretchBlt(dc, 3, kBarTop, layout.OutputBarWidth(), kBarHeight, bar.Get(), 0, 0, 1,
                           kBarHeight, SRCCOPY);
            }
            if (layout.DestTextX(TextWidth(dc, layout.destText), x)) {
                SetTextColor(dc, RGB(0, 0, 0));
                TextOutA(dc, x, 30, layout.destText.c_str(), static_cast<int>(layout.destText.size()));
            }
            // Drawn twice, black one pixel lower and then white on top, which gives the white
            // status line a dark shadow.
            const std::string status = ProgressStatusLine(level_, std::time(nullptr) - start_);
            SetTextColor(dc, RGB(0, 0, 0));
            TextOutA(dc, 4, 1, status.c_str(), static_cast<int>(status.size()));
            SetTextColor(dc, RGB(255, 255, 255));
            TextOutA(dc, 4, 0, status.c_str(), static_cast<int>(status.size()));
            // Flushes batched GDI drawing on this thread before the canvas DC is released and the
            // canvas is copied.
            GdiFlush();
        }
        BlitToHostWindow(canvas_.Get(), kProgressWidth, kProgressHeight);
    }

    static int TextWidth(HDC dc, const std::string& text) {
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

    int level_;
    win32_gdi::BitmapHandle background_, inputBar_, outputBar_;
    win32_gdi::FontHandle percentFont_, pathFont_;
    win32_gdi::BitmapHandle canvas_;
    std::time_t start_;
    std::string walkedPath_;
    std::uint32_t length_ = 1;
};

} // namespace

} // namespace packvfs

// Always returns kPackDone; success shows only in whether the pack file remains. Null paths become
// empty strings.
std::uint32_t PACKVFS_CALL PACK_CreatePackFile(const char* packPath, const char* folderPath,
                                               std::int32_t level, std::int32_t showProgress) {
    using namespace packvfs;
    const std::string outputPath = packPath ? packPath : "";
    bool created = false;
    bool failed = false;
    bool written = false; // the writer has finished, successfully or not
    try {
        std::unique_ptr<ProgressDisplay> progress;
        if (showProgress != 0) {
            progress = std::make_unique<ProgressDisplay>(level);
        }
        {
            // The output's handle is closed at the end of this block, before Finish and before the
            // DeleteFileA below, which could not remove the file while this handle, opened without
            // delete sharing, was still open.
            WindowsPackOutput output(outputPath);
            created = output.IsOpen();
            if (created) {
                WindowsFileSystem fileSystem;
                PackWriterOptions options;
                options.level = level;
                options.progress = progress.get();
                // A folder that cannot be listed still gives a valid (empty) pack; anything else that stops
                // the writer leaves a pack without its directory.
                const PackResult result =
                    WritePack(fileSystem, folderPath ? folderPath : "", output, options);
                // failed is set only from a finished run; written tells the catch below whether
                // that value can stand.
                failed = !result.Ok() && result.status != PackStatus::FolderUnreadable;
                written = true;
            }
        }
        if (progress) {
            // Blacks out the progress picture once the writer is done, whether it succeeded or
            // not.
            progress->Finish();
        }
    } catch (...) { // out of memory outside the writer
        // If the writer already finished, its verdict stands; an exception before that, such as
        // from allocating the progress display or from inside WritePack, counts as a failure.
        // Example: bad_alloc thrown from WritePack leaves written false, so failed becomes true
        // and a created file is deleted.
        failed = failed || !written;
    }
    // A pack without its directory would later mount as damaged: leave no file rather than a broken one.
    if (created && failed) {
        DeleteFileA(outputPath.c_str());
    }
    return kPackDone;
}
