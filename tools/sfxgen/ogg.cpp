/*
 * WriteOgg pushes samples through libvorbis in stages: blocks of audio become packets, packets are
 * gathered into Ogg pages, and pages go to the file. Each stage may hold data back, so it is
 * drained in nested loops until the page marked as the end of the stream appears. ReadOgg goes the
 * other way, pulling decoded bytes until none are left and joining them into 16-bit samples. Both
 * return false with a reason in error on failure.
 */
#include "ogg.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace sfx {
namespace {

// Any fixed number: Ogg only needs it to tell streams apart inside one file.
constexpr int kSerial = 0x42636d62;  // "Bcmb"
constexpr int kBlock = 4096;         // samples handed to the encoder at a time

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool WritePage(std::FILE* f, const ogg_page& page) {
  // A short write of either part counts as failure, and the body is not attempted if the header
  // failed.
  return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) == static_cast<size_t>(page.header_len) &&
         std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) == static_cast<size_t>(page.body_len);
}

// libvorbis's encoder state, torn down in the order its documentation asks.
struct Encoder {
  vorbis_info vi;
  vorbis_comment vc;
  vorbis_dsp_state vd;
  vorbis_block vb;
  ogg_stream_state os;
  // These record which states have been initialised, so the destructor clears only those when
  // WriteOgg returns early.
  bool dsp = false, stream = false;
  Encoder() {
    vorbis_info_init(&vi);
    vorbis_comment_init(&vc);
  }
  ~Encoder() {
    // The block and DSP state depend on the info, so they are cleared before it.
    if (stream) ogg_stream_clear(&os);
    if (dsp) {
      vorbis_block_clear(&vb);
      vorbis_dsp_clear(&vd);
    }
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
  }
};

}  // namespace

bool WriteOgg(const std::string& path, const Buffer& samples, float quality, std::string& error) {
  Encoder e;
  if (vorbis_encode_init_vbr(&e.vi, 1, kRate, quality) != 0) {
    error = "the Vorbis encoder refused the settings";
    return false;
  }
  vorbis_comment_add_tag(&e.vc, "ENCODER", "bubblecomb sfxgen");
  vorbis_analysis_init(&e.vd, &e.vi);
  vorbis_block_init(&e.vd, &e.vb);
  e.dsp = true;
  ogg_stream_init(&e.os, kSerial);
  e.stream = true;

  // The file is opened only once the encoder has accepted the settings, so a refusal leaves an
  // existing file untouched.
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) {
    error = "cannot open for writing";
    return false;
  }
  // After the first failed write this stays false and later pages are skipped, while the encoding
  // still runs to its end.
  bool ok = true;
  ogg_packet id, comment, code;
  vorbis_analysis_headerout(&e.vd, &e.vc, &id, &comment, &code);
  // The decoder needs the three headers in this order: identification, comment, then codebooks.
  ogg_stream_packetin(&e.os, &id);
  ogg_stream_packetin(&e.os, &comment);
  ogg_stream_packetin(&e.os, &code);
  ogg_page page;
  // The headers get pages of their own, so audio starts on a fresh page.
  while (ogg_stream_flush(&e.os, &page)) ok = ok && WritePage(f.get(), page);

  size_t done = 0;
  bool eos = false;
  while (!eos) {
    // With 10000 samples the passes take 4096, 4096 and 1808, and a fourth finds 0 and signals the
    // end. An empty buffer signals it on the first pass.
    const size_t n = std::min<size_t>(kBlock, samples.size() - done);
    if (n == 0) {
      vorbis_analysis_wrote(&e.vd, 0);  // end of stream
    } else {
      float** in = vorbis_analysis_buffer(&e.vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) in[0][i] = samples[done + i];
      vorbis_analysis_wrote(&e.vd, static_cast<int>(n));
      done += n;
    }
    // The encoder looks ahead, so one batch of input may yield no block or several.
    while (vorbis_analysis_blockout(&e.vd, &e.vb) == 1) {
      vorbis_analysis(&e.vb, nullptr);
      vorbis_bitrate_addblock(&e.vb);
      ogg_packet p;
      while (vorbis_bitrate_flushpacket(&e.vd, &p)) {
        ogg_stream_packetin(&e.os, &p);
        // A page comes out only when enough packets have gathered or the stream ends, so many
        // packets produce none.
        while (!eos && ogg_stream_pageout(&e.os, &page)) {
          ok = ok && WritePage(f.get(), page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  // Output is buffered, so a full disk may show up only at the flush. Flushing here lets it still
  // be reported.
  if (!ok || std::fflush(f.get()) != 0) {
    error = "write failed";
    return false;
  }
  return true;
}

bool ReadOgg(const std::string& path, OggData& out, std::string& error) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) {
    error = "not an Ogg Vorbis file";
    return false;
  }
  const vorbis_info* vi = ov_info(&vf, -1);
  // The values are copied out now because vi points into the decoder's state, which ov_clear
  // releases.
  out.channels = vi->channels;
  out.rate = static_cast<int>(vi->rate);
  out.bitrate = vi->bitrate_nominal;
  out.samples.clear();
  char buf[8192];
  int section = 0;
  for (;;) {
    // The arguments ask for little-endian, 16-bit, signed samples. The result is a byte count,
    // zero at the end of the file, or negative on an error.
    const long got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
    if (got == 0) break;
    if (got < 0) {
      ov_clear(&vf);
      error = "corrupt audio data";
      return false;
    }
    // Two bytes make one sample, low byte first, whatever the machine's own byte order: 0x34 then
    // 0x12 gives 0x1234.
    for (long i = 0; i + 1 < got; i += 2)
      out.samples.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(buf[i]) |
                                                      (static_cast<unsigned char>(buf[i + 1]) << 8)));
  }
  ov_clear(&vf);
  return true;
}

}  // namespace sfx
