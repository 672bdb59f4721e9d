#include "platform/image/Png.h"

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/image/Dither.h"
#include "platform/storage/Files.h"

namespace eng {
namespace {

// libpng reports errors with longjmp, which skips C++ destructors. The functions that
// call setjmp therefore keep no object with a destructor alive across libpng calls;
// everything that must survive an error lives in these plain structs or in the
// callers' frames.
struct PngContext {
  enum class Failure { kNone, kCorrupt, kTooLarge, kOther };
  Failure failure = Failure::kNone;
  char message[256] = {};
  // reading
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  uint32_t width = 0, height = 0;
  // writing
  std::vector<uint8_t>* out = nullptr;
  // the library's memory, bounded by a budget
  size_t budget = SIZE_MAX;
  size_t inUse = 0;
  size_t peak = 0;
};

thread_local size_t lastPeak = 0;

// Every block the library asks for carries its size in front, so that frees can be
// counted and the budget holds however the library spreads its allocations.
constexpr size_t kHeader = alignof(std::max_align_t);

png_voidp Allocate(png_structp png, png_alloc_size_t size) {
  auto* ctx = static_cast<PngContext*>(png_get_mem_ptr(png));
  if (size > ctx->budget - ctx->inUse || size > SIZE_MAX - kHeader) return nullptr;  // libpng reports it
  auto* block = static_cast<uint8_t*>(std::malloc(size + kHeader));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  ctx->inUse += size;
  ctx->peak = std::max(ctx->peak, ctx->inUse);
  return block + kHeader;
}

void Release(png_structp png, png_voidp p) {
  if (!p) return;
  auto* block = static_cast<uint8_t*>(p) - kHeader;
  size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  // The read struct itself is freed after the context pointer is gone; it is counted
  // in the peak all the same.
  if (png) {
    if (auto* ctx = static_cast<PngContext*>(png_get_mem_ptr(png))) ctx->inUse -= std::min(size, ctx->inUse);
  }
  std::free(block);
}

void SetMessage(PngContext& ctx, PngContext::Failure failure, const char* text) {
  ctx.failure = failure;
  std::snprintf(ctx.message, sizeof ctx.message, "%s", text);
}

[[noreturn]] void OnError(png_structp png, png_const_charp msg) {
  auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
  SetMessage(*ctx, PngContext::Failure::kCorrupt, msg ? msg : "unknown error");
  png_longjmp(png, 1);
}

// Warnings (an unknown iCCP profile, extra compressed data) do not change the pixels
// we keep.
void OnWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep dest, size_t n) {
  auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
  if (ctx->size - ctx->pos < n) png_error(png, "the file ends early");
  std::memcpy(dest, ctx->data + ctx->pos, n);
  ctx->pos += n;
}

void WriteToMemory(png_structp png, png_bytep src, size_t n) {
  auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
  ctx->out->insert(ctx->out->end(), src, src + n);
}

void FlushNothing(png_structp) {}

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

bool TooLarge(uint32_t w, uint32_t h, const ImageLimits& limits) {
  return w > static_cast<uint32_t>(limits.maxWidth) || h > static_cast<uint32_t>(limits.maxHeight);
}

bool TooManyPixels(uint32_t w, uint32_t h, const ImageLimits& limits) {
  return static_cast<uint64_t>(w) * h > limits.maxPixels;
}

// Walks the chunk list before the library does: a chunk that claims more bytes than the
// file has left is refused here, so no length from the file ever sizes an allocation.
bool ChunkLengthsFit(const uint8_t* data, size_t size, std::string& why) {
  size_t pos = 8;
  while (size - pos >= 12) {
    uint32_t length = BigEndian32(data + pos);
    size_t left = size - pos - 12;
    if (length > 0x7fffffffu || length > left) {
      char type[5] = {};
      for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>(data[pos + 4 + i]);
        type[i] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? c : '?';
      }
      why = "the " + std::string(type) + " chunk claims " + std::to_string(length) + " bytes but only " +
            std::to_string(left) + " are left in the file";
      return false;
    }
    if (std::memcmp(data + pos + 4, "IEND", 4) == 0) return true;
    pos += 12 + length;
  }
  why = "the file ends before its last chunk";
  return false;
}

// The reader made and set up to give 8-bit RGBA rows (`png`, `info` and the size set);
// false, with everything freed, when the file cannot be read.
bool StartLibpng(PngContext& ctx, const ImageLimits& limits, png_structp& png, png_infop& info, png_uint_32& w,
                 png_uint_32& h) {
  ctx.budget = limits.maxDecoderBytes;
  png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &ctx, OnError, OnWarning, &ctx, Allocate, Release);
  if (!png) {
    SetMessage(ctx, PngContext::Failure::kOther, "out of memory");
    return false;
  }
  info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    SetMessage(ctx, PngContext::Failure::kOther, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &ctx, ReadFromMemory);
  // Level images carry only pixels: every chunk but the header, palette, transparency,
  // image data and end is skipped unread (its checksum is still verified), so text,
  // profiles and compressed metadata never allocate anything.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_user_limits(png, static_cast<png_uint_32>(limits.maxWidth), static_cast<png_uint_32>(limits.maxHeight));
  png_set_chunk_cache_max(png, 64);
  png_set_chunk_malloc_max(png, limits.maxDecoderBytes / 2);
  // A damaged ancillary chunk means a damaged file: refuse it rather than guess.
  png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
  png_read_info(png, info);

  int depth = 0, type = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
  if (TooLarge(w, h, limits) || TooManyPixels(w, h, limits)) {
    ctx.failure = PngContext::Failure::kTooLarge;
    ctx.width = w;
    ctx.height = h;
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }

  // Everything becomes 8-bit RGBA. No png_set_gamma or png_set_alpha_mode: without
  // them libpng leaves the stored values alone.
  bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTrns) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_scale_16(png);  // rounds, so 257 * v comes back as v
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if ((type & PNG_COLOR_MASK_ALPHA) == 0 && !hasTrns) png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) {
    SetMessage(ctx, PngContext::Failure::kOther, "unsupported pixel layout");
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  return true;
}

bool DecodeWithLibpng(PngContext& ctx, const ImageLimits& limits, Image& out, std::vector<png_bytep>& rows) {
  png_structp png = nullptr;
  png_infop info = nullptr;
  png_uint_32 w = 0, h = 0;
  if (!StartLibpng(ctx, limits, png, info, w, h)) return false;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Every row is written in full by the decoder: no need to clear them first.
  out = Image::ToBeFilled(static_cast<int>(w), static_cast<int>(h));
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  // The trailing chunks' checksums are only verified when they are read.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool EncodeWithLibpng(PngContext& ctx, const Image& image, std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, OnError, OnWarning);
  if (!png) {
    SetMessage(ctx, PngContext::Failure::kOther, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    SetMessage(ctx, PngContext::Failure::kOther, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &ctx, WriteToMemory, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::string SizeRefusal(uint32_t w, uint32_t h, const ImageLimits& limits) {
  if (!TooLarge(w, h, limits))
    return "the image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, " +
           std::to_string(static_cast<uint64_t>(w) * h) + " in all; the most accepted is " +
           std::to_string(limits.maxPixels);
  return "the image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels; the largest accepted is " +
         std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight);
}

}  // namespace

size_t png_testing::LastDecoderPeakBytes() { return lastPeak; }

namespace {
// What can be refused before the library sees the file: no bytes, too many, not a PNG, a size
// beyond the limits in its header, chunks that claim more bytes than there are.
bool Screen(const uint8_t* data, size_t size, const ImageLimits& limits, std::string& error) {
  if (!data || size == 0) {
    error = "not a PNG image: there are no bytes";
    return false;
  }
  if (size > limits.maxInputBytes) {
    error = "the PNG file is " + std::to_string(size) + " bytes; the largest accepted is " +
            std::to_string(limits.maxInputBytes) + " bytes";
    return false;
  }
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    error = "not a PNG image";
    return false;
  }
  // Refuse huge sizes from the header itself, before libpng sees them: its own
  // limits would report them as corruption.
  if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
    uint32_t w = BigEndian32(data + 16), h = BigEndian32(data + 20);
    if (TooLarge(w, h, limits) || TooManyPixels(w, h, limits)) {
      error = SizeRefusal(w, h, limits);
      return false;
    }
  }
  std::string why;
  if (!ChunkLengthsFit(data, size, why)) {
    error = "the PNG image is truncated or corrupt: " + why;
    return false;
  }
  return true;
}

std::string Failed(const PngContext& ctx, const ImageLimits& limits) {
  if (ctx.failure == PngContext::Failure::kTooLarge) return SizeRefusal(ctx.width, ctx.height, limits);
  return std::string("the PNG image is truncated or corrupt: ") + ctx.message;
}
}  // namespace

bool DecodePng(const uint8_t* data, size_t size, Image& out, std::string& error, const ImageLimits& limits) {
  out = Image();
  if (!Screen(data, size, limits, error)) return false;
  lastPeak = 0;
  PngContext ctx;
  ctx.data = data;
  ctx.size = size;
  std::vector<png_bytep> rows;
  bool decoded = DecodeWithLibpng(ctx, limits, out, rows);
  lastPeak = ctx.peak;
  if (decoded) {
    if (std::optional<DitherNote> note = FindDitherNote(data, size)) ApplyDither(out, *note);
    return true;
  }
  out = Image();
  error = Failed(ctx, limits);
  return false;
}

// The decode in parts keeps the reader between calls; each call that enters the library
// catches its errors itself (a longjmp never crosses a call of ours).
struct PngInParts::State {
  PngContext ctx;
  png_structp png = nullptr;
  png_infop info = nullptr;
  png_uint_32 w = 0, h = 0;
  int passes = 1;
  size_t next = 0;  // rows read so far, over every pass; then rows given their noise
  std::vector<png_bytep> rows;
  std::optional<Ditherer> dither;
};

namespace {
// Reads rows until `until`; false when the library failed. `done` says whether every row and
// the file's end are read.
bool ReadSomeRows(PngInParts::State& s, std::chrono::steady_clock::time_point until, bool& done) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  const size_t total = static_cast<size_t>(s.h) * static_cast<size_t>(s.passes);
  const bool rowsLeft = s.next < total;
  while (s.next < total) {
    png_read_row(s.png, s.rows[s.next % s.h], nullptr);
    ++s.next;
    if (s.next % 16 == 0 && std::chrono::steady_clock::now() >= until) break;
  }
  // The end of the file in a share of its own when the rows took this one.
  if (s.next < total || (rowsLeft && std::chrono::steady_clock::now() >= until)) return true;
  // The trailing chunks' checksums are only verified when they are read.
  png_read_end(s.png, nullptr);
  done = true;
  return true;
}
}  // namespace

PngInParts::PngInParts(const uint8_t* data, size_t size, const ImageLimits& limits)
    : data_(data), size_(size), limits_(limits) {}

PngInParts::~PngInParts() {
  if (s_ && s_->png) png_destroy_read_struct(&s_->png, &s_->info, nullptr);
}

bool PngInParts::Decode(double seconds) {
  if (over_) return true;
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
  auto fail = [&](std::string why) {
    if (s_ && s_->png) png_destroy_read_struct(&s_->png, &s_->info, nullptr);
    image_ = Image();
    error_ = std::move(why);
    over_ = true;
    return true;
  };
  if (!s_) {
    if (!Screen(data_, size_, limits_, error_)) return fail(error_);
    s_ = std::make_unique<State>();
    s_->ctx.data = data_;
    s_->ctx.size = size_;
    if (!StartLibpng(s_->ctx, limits_, s_->png, s_->info, s_->w, s_->h)) return fail(Failed(s_->ctx, limits_));
    s_->passes = png_get_interlace_type(s_->png, s_->info) == PNG_INTERLACE_ADAM7 ? 7 : 1;
    image_ = Image::ToBeFilled(static_cast<int>(s_->w), static_cast<int>(s_->h));
    s_->rows.resize(s_->h);
    for (png_uint_32 y = 0; y < s_->h; ++y) s_->rows[y] = image_.data() + static_cast<size_t>(y) * s_->w * 4;
    return false;  // setting up was this share's work
  }
  if (s_->png) {
    bool done = false;
    if (!ReadSomeRows(*s_, until, done)) return fail(Failed(s_->ctx, limits_));
    if (!done) return false;
    png_destroy_read_struct(&s_->png, &s_->info, nullptr);
    s_->png = nullptr;
    if (std::optional<DitherNote> note = FindDitherNote(data_, size_)) s_->dither.emplace(*note);
    s_->next = 0;
  }
  // The noise of a backdrop stored without it, a band of rows at a time.
  while (s_->dither && s_->next < s_->h) {
    const int from = static_cast<int>(s_->next);
    s_->dither->Rows(image_, from, from + 32);
    s_->next += 32;
    if (s_->next < s_->h && std::chrono::steady_clock::now() >= until) return false;
  }
  ok_ = true;
  over_ = true;
  return true;
}

bool PngHeaderSize(const uint8_t* data, size_t size, int& width, int& height, const ImageLimits& limits) {
  if (!data || size < 24 || png_sig_cmp(data, 0, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  const uint32_t w = BigEndian32(data + 16), h = BigEndian32(data + 20);
  if (w == 0 || h == 0 || TooLarge(w, h, limits) || TooManyPixels(w, h, limits)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool EncodePng(const Image& image, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  if (image.empty()) {
    error = "cannot save an empty image as PNG";
    return false;
  }
  std::vector<png_bytep> rows(static_cast<size_t>(image.height()));
  // libpng wants writable row pointers but only reads them when no transform is set.
  auto* base = const_cast<uint8_t*>(image.data());
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = base + y * static_cast<size_t>(image.width()) * 4;
  PngContext ctx;
  ctx.out = &out;
  if (EncodeWithLibpng(ctx, image, rows)) return true;
  out.clear();
  error = std::string("cannot encode the PNG image: ") + ctx.message;
  return false;
}

bool LoadPngFile(const std::string& path, Image& out, std::string& error, const ImageLimits& limits) {
  out = Image();
  std::vector<uint8_t> bytes;
  if (!files::ReadAllBytes(path, bytes, error, limits.maxInputBytes)) return false;
  std::string why;
  if (!DecodePng(bytes, out, why, limits)) {
    error = "cannot load " + path + ": " + why;
    return false;
  }
  return true;
}

bool SavePngFile(const std::string& path, const Image& image, std::string& error) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!EncodePng(image, bytes, why)) {
    error = "cannot save " + path + ": " + why;
    return false;
  }
  return files::WriteAllBytes(path, bytes, error);
}

}  // namespace eng
