// PNG through zlib at level 1, rows Up-filtered, run-length matches only,
// bands of rows compressed side by side.  Globe rows change little from one
// to the next, so Up leaves long runs of zeros, and looking for them alone
// is a third cheaper than the general match search and gives a smaller file
// (0.86 MB for the default 1023-pixel globe).  Compression is most of the
// time a PNG picture takes, and libpng has no way to share it out: the
// bands are independent deflate streams joined the way parallel compressors
// join theirs (each but the last ends on a byte boundary, the next carries
// on from there, and the checksums combine), which a reader cannot tell
// from one stream.  The container is a handful of chunks.
#include "platform/png_encoder.h"

#include <zlib.h>

#include <atomic>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {
const int kLevel = 1;
const int32_t kMaxBands = 8;
const int32_t kMinBandRows = 32;
std::atomic<int> bandsWanted{0};

// Where a part's compressed bytes go: straight to the file as chunks (the
// first part, which comes first), or kept until the first has been written.
struct Sink {
    PngWrite write;
    void* context;
};

struct Part {
    int32_t first, end;  // rows first .. end - 1
    const Sink* sink;    // null: into out
    std::vector<uint8_t> out;
    uLong adler = 1;  // of the filtered rows
    bool ok = false;
};

struct Job {
    int32_t width;
    PngRow row;
    void* context;
};

// A filter byte and the Up differences of one row, in the file's RGB order.
// Up is byte by byte, so the order can be turned afterwards.
void FilterUp(const uint8_t* current, const uint8_t* above, int32_t width, uint8_t* out) {
    out[0] = 2;  // Up
    uint8_t* to = out + 1;
    for (int32_t x = 0; x < width; ++x, current += 3, to += 3) {
        const uint8_t* up = above ? above + 3 * x : nullptr;
        to[0] = static_cast<uint8_t>(current[2] - (up ? up[2] : 0));
        to[1] = static_cast<uint8_t>(current[1] - (up ? up[1] : 0));
        to[2] = static_cast<uint8_t>(current[0] - (up ? up[0] : 0));
    }
}

void PutBE32(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

// A chunk: length, type, data, the CRC of type and data.
void WriteChunk(PngWrite write, void* context, const char* type, const uint8_t* data, size_t size,
                const uint8_t* tail = nullptr, size_t tailSize = 0) {
    uint8_t head[8];
    PutBE32(head, static_cast<uint32_t>(size + tailSize));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
    if (tailSize > 0) crc = crc32(crc, tail, static_cast<uInt>(tailSize));
    uint8_t end[4];
    PutBE32(end, static_cast<uint32_t>(crc));
    write(context, head, sizeof head);
    if (size > 0) write(context, data, size);
    if (tailSize > 0) write(context, tail, tailSize);
    write(context, end, sizeof end);
}
bool Deflate(z_stream& stream, const uint8_t* data, size_t size, int flush, Part& part) {
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    do {
        uint8_t buffer[64 * 1024];
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        const int rc = deflate(&stream, flush);
        if (rc == Z_STREAM_ERROR) return false;
        const size_t made = sizeof buffer - stream.avail_out;
        if (made > 0 && part.sink) {
            WriteChunk(part.sink->write, part.sink->context, "IDAT", buffer, made);
        } else if (made > 0) {
            part.out.insert(part.out.end(), buffer, buffer + made);
        }
        if (rc == Z_STREAM_END) return true;
    } while (stream.avail_out == 0 || stream.avail_in > 0);
    return true;
}

// Compresses rows first .. end - 1.  The first part carries the zlib header;
// the others are raw deflate.  Each ends with a sync flush but the last,
// which ends the stream.  The row above a part's first row is asked for
// again, for Up.
void CompressRows(const Job& job, Part& part, bool first, bool last) {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (deflateInit2(&stream, kLevel, Z_DEFLATED, first ? 15 : -15, 8, Z_RLE) != Z_OK) return;
    const size_t rowBytes = static_cast<size_t>(job.width) * 3;
    std::vector<uint8_t> scratch(2 * rowBytes), filtered(rowBytes + 1);
    // Globe pictures compress to about a quarter: room for that at once
    // spares the copies of a growing buffer.
    if (!part.sink) part.out.reserve(rowBytes * static_cast<size_t>(part.end - part.first) / 4);
    uint8_t* scratchNow = scratch.data();
    uint8_t* scratchAbove = scratch.data() + rowBytes;
    const uint8_t* above = part.first > 0 ? job.row(job.context, part.first - 1, scratchAbove) : nullptr;
    bool ok = true;
    for (int32_t y = part.first; ok && y < part.end; ++y) {
        const uint8_t* now = job.row(job.context, y, scratchNow);
        FilterUp(now, above, job.width, filtered.data());
        // The wrapped stream keeps its own checksum; the raw one has none.
        if (!first) part.adler = adler32(part.adler, filtered.data(), static_cast<uInt>(filtered.size()));
        const int flush = y + 1 < part.end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        ok = Deflate(stream, filtered.data(), filtered.size(), flush, part);
        // The row just read is the next one's above; a row given in the
        // scratch must survive the next call, which fills the other half.
        above = now;
        if (now == scratchNow) std::swap(scratchNow, scratchAbove);
    }
    if (first) part.adler = stream.adler;
    deflateEnd(&stream);
    part.ok = ok;
}

// For a thread of its own: no exception may leave it.
void CompressPart(const Job& job, Part& part, bool first, bool last) noexcept {
    try {
        CompressRows(job, part, first, last);
    } catch (const std::bad_alloc&) {
        part.ok = false;
    }
}

}  // namespace

void SetPngBands(int bands) { bandsWanted.store(bands > 0 ? bands : 0); }

bool EncodePng(int32_t width, int32_t height, PngRow row, void* rowContext, PngWrite write, void* writeContext) {
    if (width <= 0 || height <= 0 || width > (1 << 24) || height > (1 << 24)) return false;
    const Job job{width, row, rowContext};
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    write(writeContext, kSignature, sizeof kSignature);
    uint8_t header[13];
    PutBE32(header, static_cast<uint32_t>(width));
    PutBE32(header + 4, static_cast<uint32_t>(height));
    header[8] = 8;   // bits per sample
    header[9] = 2;   // RGB
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filters
    header[12] = 0;  // not interlaced
    WriteChunk(write, writeContext, "IHDR", header, sizeof header);

    // A band of a few dozen rows is not worth a thread, nor are more bands
    // than cores: each costs a stream's start and its own window.
    const int wanted = bandsWanted.load();
    const unsigned cores = wanted > 0 ? static_cast<unsigned>(wanted) : std::thread::hardware_concurrency();
    int32_t bands = cores > 1 ? static_cast<int32_t>(cores < unsigned(kMaxBands) ? cores : kMaxBands) : 1;
    if (bands > height / kMinBandRows) bands = height / kMinBandRows > 0 ? height / kMinBandRows : 1;
    const Sink sink{write, writeContext};
    Part parts[kMaxBands];
    for (int32_t i = 0; i < bands; ++i) {
        parts[i].first = static_cast<int32_t>(static_cast<int64_t>(height) * i / bands);
        parts[i].end = static_cast<int32_t>(static_cast<int64_t>(height) * (i + 1) / bands);
        parts[i].sink = i == 0 ? &sink : nullptr;
    }
    if (bands == 1) {
        // One stream, ended by Z_FINISH: zlib wrote the checksum itself.
        CompressPart(job, parts[0], true, true);
        if (!parts[0].ok) return false;
        WriteChunk(write, writeContext, "IEND", nullptr, 0);
        return true;
    }
    // The first band goes to the file on this thread as it is made.
    std::thread others[kMaxBands];
    for (int32_t i = 1; i < bands; ++i) {
        try {
            others[i] = std::thread(CompressPart, std::cref(job), std::ref(parts[i]), false, i == bands - 1);
        } catch (const std::system_error&) {
            // No thread to be had: that band after the first, here.
        }
    }
    CompressPart(job, parts[0], true, false);
    bool ok = parts[0].ok;
    for (int32_t i = 1; i < bands; ++i) {
        if (others[i].joinable()) {
            others[i].join();
        } else {
            CompressPart(job, parts[i], false, i == bands - 1);
        }
        ok = ok && parts[i].ok;
    }
    if (!ok) return false;
    // The stream's checksum closes it: every band's Adler-32 in one.
    uLong adler = parts[0].adler;
    const z_off_t rowBytes = 3 * static_cast<z_off_t>(width) + 1;
    for (int32_t i = 1; i < bands; ++i) {
        adler = adler32_combine(adler, parts[i].adler, static_cast<z_off_t>(parts[i].end - parts[i].first) * rowBytes);
    }
    uint8_t trailer[4];
    PutBE32(trailer, static_cast<uint32_t>(adler));
    for (int32_t i = 1; i < bands; ++i) {
        const bool last = i == bands - 1;
        WriteChunk(write, writeContext, "IDAT", parts[i].out.data(), parts[i].out.size(), last ? trailer : nullptr,
                   last ? sizeof trailer : 0);
    }
    WriteChunk(write, writeContext, "IEND", nullptr, 0);
    return true;
}
