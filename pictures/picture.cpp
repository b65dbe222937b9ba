/*
 * Decodes an in-memory JPEG into a Picture whose 32-bit pixels follow the DIB byte order, and
 * recolours pixels that are exactly pure blue. A Decompressor owns the library state and turns
 * library errors into a DecodeFailure exception. DecodeJpeg catches that exception and returns an
 * empty result instead.
 */
#include "pictures/picture.h"

#include <csetjmp>
#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>

namespace pictures {

namespace {

// The library's default handler prints and exits; ours unwinds back to DecodeJpeg instead.
struct DecodeFailure : std::runtime_error {
    DecodeFailure() : std::runtime_error("JPEG decode failed") {}
};

// Installed as error_exit, so a fatal library error throws out of the current library call instead
// of ending the process.
[[noreturn]] void ThrowOnError(j_common_ptr) {
    throw DecodeFailure();
}
// Warnings and trace messages are dropped.
void IgnoreMessage(j_common_ptr, int) {}

struct Decompressor {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    Decompressor() {
        info.err = jpeg_std_error(&errors);
        errors.error_exit = ThrowOnError;
        errors.emit_message = IgnoreMessage;
        // The error manager is attached before creation, because creating the decompressor can
        // already report errors through it.
        jpeg_create_decompress(&info);
    }
    // Runs both when DecodeJpeg returns and when a DecodeFailure unwinds, so the library state is
    // released on either path.
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

} // namespace

std::optional<Picture> DecodeJpeg(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size == 0) {
        return std::nullopt;
    }
    try {
        Decompressor d;
        jpeg_mem_src(&d.info, data, static_cast<unsigned long>(size));
        jpeg_read_header(&d.info, TRUE);
        // BGRX output gives four bytes per pixel in blue, green, red, filler order, so each
        // scanline fills one row of 32-bit pixels directly.
        d.info.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&d.info);
        Picture picture;
        picture.width = static_cast<int>(d.info.output_width);
        picture.height = static_cast<int>(d.info.output_height);
        // The product is taken in size_t so two large int dimensions cannot overflow before the
        // resize.
        picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
        while (d.info.output_scanline < d.info.output_height) {
            JSAMPROW row =
                reinterpret_cast<JSAMPROW>(&picture.pixels[d.info.output_scanline * picture.width]);
            jpeg_read_scanlines(&d.info, &row, 1);
        }
        jpeg_finish_decompress(&d.info);
        // With the filler byte cleared, a pixel reads as 0x00RRGGBB on a little-endian machine, so
        // pure blue compares equal to kPureBlue exactly.
        for (std::uint32_t& p : picture.pixels) {
            p &= 0xFFFFFFu; // the fourth byte is unused
        }
        return picture;
    } catch (const DecodeFailure&) {
        return std::nullopt;
    }
}

void ReplacePureBlue(Picture& picture, std::uint32_t brushColour) {
    for (std::uint32_t& p : picture.pixels) {
        if (p == kPureBlue) {
            p = brushColour;
        }
    }
}

} // namespace pictures
