// PNG files written byte by byte, for pictures that no image tool would
// make: sizes far beyond what the game accepts, in small files.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace boramnip::testing {

inline void put_be32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

inline void put_chunk(std::string& out, std::string_view type, std::string_view data) {
    put_be32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type) + std::string(data);
    out += body;
    put_be32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                   static_cast<uInt>(body.size()))));
}

inline constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

// The 13 bytes of an IHDR: width, height, 8 bits per sample, the colour
// type (6 RGBA, 0 grey), no interlace.
inline std::string ihdr(std::uint32_t w, std::uint32_t h, char color_type = 6) {
    std::string data;
    put_be32(data, w);
    put_be32(data, h);
    data += std::string{8, color_type, 0, 0, 0};
    return data;
}

// Zlib data of `rows` rows of `row_bytes` zero bytes, each with filter
// byte 0: a picture of that many rows, all transparent black. Streams, so a
// gigabyte of rows costs memory only for what it compresses to.
inline std::string zero_rows(std::uint64_t rows, std::uint64_t row_bytes) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_RLE);
    const std::string row(static_cast<std::size_t>(row_bytes + 1), '\0');
    std::string out;
    char buffer[1 << 16];
    for (std::uint64_t i = 0; i <= rows; ++i) {
        const bool last = i == rows;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

// A PNG claiming w x h RGBA whose image data holds `rows` zero rows (all of
// them for a whole, valid picture).
inline std::string png_bytes(std::uint32_t w, std::uint32_t h, std::uint64_t rows) {
    std::string out(kPngSignature);
    put_chunk(out, "IHDR", ihdr(w, h));
    put_chunk(out, "IDAT", zero_rows(rows, std::uint64_t{w} * 4));
    put_chunk(out, "IEND", "");
    return out;
}

inline void write_file(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace boramnip::testing
