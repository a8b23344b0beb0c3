// PNG files written byte by byte, for pictures that no image tool would
// make: sizes far beyond what the game accepts, in small files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace boramnip::testing {

inline void put_be32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

// The CRC-32 that closes every chunk (the reflected polynomial 0xEDB88320).
inline std::uint32_t chunk_crc(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void put_chunk(std::string& out, std::string_view type, std::string_view data) {
    put_be32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type) + std::string(data);
    out += body;
    put_be32(out, chunk_crc(body));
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

// Deflate's bit order: values from their lowest bit, Huffman codes from
// their highest.
class BitWriter {
  public:
    void value(std::uint32_t v, int bits) {
        for (int i = 0; i < bits; ++i) {
            bit((v >> i) & 1u);
        }
    }
    void code(std::uint32_t c, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            bit((c >> i) & 1u);
        }
    }
    std::string finish() {
        if (count_ > 0) {
            out_.push_back(static_cast<char>(byte_));
        }
        return out_;
    }

  private:
    void bit(std::uint32_t b) {
        byte_ |= b << count_;
        if (++count_ == 8) {
            out_.push_back(static_cast<char>(byte_));
            byte_ = 0;
            count_ = 0;
        }
    }
    std::string out_;
    std::uint32_t byte_ = 0;
    int count_ = 0;
};

// Zlib data of `n` zero bytes (n >= 1) compressed as far as deflate goes:
// one block whose only symbols are the literal 0 (code 10), the end (11)
// and a copy of 258 bytes from 1 back (0, then distance code 0), so that a
// gigabyte of zeros takes a megabyte, as zlib itself would make it. Written
// by hand so that the fixtures need no compression library.
inline std::string zero_bytes_zlib(std::uint64_t n) {
    BitWriter w;
    w.value(1, 1);   // the last block
    w.value(2, 2);   // with its own Huffman codes
    w.value(29, 5);  // 286 literal/length codes
    w.value(0, 5);   // 1 distance code
    w.value(14, 4);  // 18 code-length code lengths, in deflate's order:
    for (const int length : {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2}) {
        w.value(static_cast<std::uint32_t>(length), 3);  // 18 -> 0, 2 -> 11, 1 -> 10
    }
    // The lengths of the 286 + 1 codes: literal 0 and the end 2 bits, the
    // copy of 258 one bit, the one distance one bit, zeros between.
    const auto zeros = [&w](int count) {
        w.code(0, 1);  // code-length symbol 18: 11 + 7 bits of zeros
        w.value(static_cast<std::uint32_t>(count - 11), 7);
    };
    w.code(3, 2);  // 2
    zeros(138);
    zeros(117);
    w.code(3, 2);  // 2
    zeros(28);
    w.code(2, 2);  // 1
    w.code(2, 2);  // 1
    w.code(2, 2);  // the literal 0
    std::uint64_t left = n - 1;
    for (; left >= 258; left -= 258) {
        w.code(0, 1);  // copy 258
        w.code(0, 1);  // from 1 back
    }
    for (; left > 0; --left) {
        w.code(2, 2);
    }
    w.code(3, 2);  // the end of the block
    // 78 01: deflate, 32 kB window; then the Adler-32 of n zeros.
    std::string out("\x78\x01", 2);
    out += w.finish();
    put_be32(out, static_cast<std::uint32_t>(n % 65521) << 16 | 1u);
    return out;
}

// Zlib data of `rows` rows of `row_bytes` zero bytes, each with filter byte
// 0: a picture of that many rows, all transparent black.
inline std::string zero_rows(std::uint64_t rows, std::uint64_t row_bytes) {
    return zero_bytes_zlib(rows * (row_bytes + 1));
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

}  // namespace boramnip::testing
