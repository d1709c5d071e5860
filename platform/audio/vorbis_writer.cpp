/*
 * Encodes PCM by passing blocks of samples through libvorbis and collecting the finished Ogg pages
 * in one vector. Three header packets go first, then each turn of the loop submits up to 1024
 * frames and drains every packet and page that is ready. Submitting zero frames ends the stream.
 */
#include "vorbis_writer.h"

#include <vorbis/vorbisenc.h>

namespace zaudio {
namespace {

// The page points into memory owned by the stream state, which later calls may reuse, so both
// parts are copied at once.
void AppendPage(const ogg_page& page, std::vector<uint8_t>* out) {
  out->insert(out->end(), page.header, page.header + page.header_len);
  out->insert(out->end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeVorbis(const int16_t* samples, size_t frames, int channels, uint32_t rate,
                                  float quality) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, static_cast<long>(rate), quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // A fixed serial number keeps the output the same from run to run.
  ogg_stream_init(&os, 0x5a454e54);

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  // Flushing forces the headers out even if the page is not full, since Ogg Vorbis audio has to
  // start on a fresh page.
  while (ogg_stream_flush(&os, &page) != 0) {
    AppendPage(page, &out);
  }

  const size_t block = 1024;
  size_t done = 0;
  bool eos = false;
  while (!eos) {
    // 2500 frames go in as 1024, 1024 and 452, and the next turn gets n == 0.
    const size_t n = frames - done < block ? frames - done : block;
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < channels; ++c) {
          // libvorbis takes one float array per channel, so the samples are de-interleaved and
          // scaled to [-1, 1).
          buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
        }
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) {
          AppendPage(page, &out);
          eos = ogg_page_eos(&page) != 0;
        }
      }
    }
    // After the end has been submitted no more input comes, so pages still held back are forced
    // out and the loop ends even if none carried the end flag.
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &page) != 0) {
        AppendPage(page, &out);
        eos = eos || ogg_page_eos(&page) != 0;
      }
      eos = true;
    }
  }
  // The block and the DSP state refer to `vi`, so they are cleared before it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace zaudio
