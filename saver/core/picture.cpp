/*
 * Decodes in-memory preview JPEGs into Pictures of 32-bit BGRX pixels, recolours pixels that are
 * exactly pure blue, and builds the preview resource names. A Decompressor holds the library state
 * and sends library errors into a Decode_Failure exception. Decode_Jpeg catches that exception and
 * returns nothing. The Decompressor's destructor frees the library state on both the normal path
 * and the failing path.
 */
#include "picture.h"

#include <csetjmp>
#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>

namespace saver {

namespace {

// The library's default handler prints and exits; ours unwinds back to Decode_Jpeg instead.
struct Decode_Failure : std::runtime_error {
    Decode_Failure() : std::runtime_error("JPEG decode failed") {}
};

// A fatal library error throws out of the library call here instead of ending the process.
[[noreturn]] void Throw_On_Error(j_common_ptr) {
    throw Decode_Failure();
}
void Ignore_Message(j_common_ptr, int) {}

struct Decompressor {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    Decompressor() {
        info.err = jpeg_std_error(&errors);
        errors.error_exit = Throw_On_Error;
        errors.emit_message = Ignore_Message;
        jpeg_create_decompress(&info);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

} // namespace

std::string Preview_Resource_Name(int n) {
    // For n = 2 this gives "Mini_sshot_2"; n is not checked against Preview_Picture_Count.
    return "Mini_sshot_" + std::to_string(n);
}

std::optional<Picture> Decode_Jpeg(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size == 0) {
        return std::nullopt;
    }
    try {
        Decompressor d;
        jpeg_mem_src(&d.info, data, static_cast<unsigned long>(size));
        jpeg_read_header(&d.info, TRUE);
        // Four bytes per pixel in blue, green, red, filler order, so one scanline fills exactly
        // Width pixels of the vector.
        d.info.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&d.info);
        Picture picture;
        picture.Width = static_cast<int>(d.info.output_width);
        picture.Height = static_cast<int>(d.info.output_height);
        // The size is computed in size_t so the product of two ints cannot overflow before the
        // resize.
        picture.Pixels.resize(static_cast<std::size_t>(picture.Width) * picture.Height);
        while (d.info.output_scanline < d.info.output_height) {
            JSAMPROW row =
                reinterpret_cast<JSAMPROW>(&picture.Pixels[d.info.output_scanline * picture.Width]);
            jpeg_read_scanlines(&d.info, &row, 1);
        }
        jpeg_finish_decompress(&d.info);
        // Clearing the filler byte lets a pixel compare equal to Pure_Blue whatever the library
        // wrote there.
        for (std::uint32_t& p : picture.Pixels) {
            p &= 0xFFFFFFu; // the fourth byte is unused
        }
        return picture;
    } catch (const Decode_Failure&) {
        return std::nullopt;
    }
}

void Replace_Pure_Blue(Picture& picture, std::uint32_t brush_colour) {
    for (std::uint32_t& p : picture.Pixels) {
        if (p == Pure_Blue) {
            p = brush_colour;
        }
    }
}

} // namespace saver
