/*
 * Builds a RAR archive in memory: the constructor puts the marker and main header into bytes_, and
 * the Add calls append entries in call order. Compressed data goes from EncoderForEntry through
 * AddEncoded to AddEntry, which encrypts it if a password is set and writes header and data.
 * encoder_ carries the stream from entry to entry in a solid archive, so there the order of
 * entries shapes their packed bytes.
 */
#include "rar_writer.h"

#include "rar_cipher20.h"
#include "rar_crc32.h"

namespace {

constexpr uint8_t kMarker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
constexpr uint8_t kTypeMain = 0x73;
constexpr uint8_t kTypeFile = 0x74;
constexpr uint16_t kMainSolid = 0x0008;
constexpr uint16_t kFileEncrypted = 0x0004;
constexpr uint16_t kFileContinuesSolid = 0x0010;
constexpr uint16_t kFileDictionary1M = 0x0080;
// Three bits that include kFileDictionary1M, so a folder is recognised only by comparing the whole
// mask; a nonzero test would also match files.
constexpr uint16_t kFileFolder = 0x00E0;
constexpr uint16_t kBlockHasData = 0x8000;
constexpr uint8_t kMethodStored = 0x30;
constexpr uint8_t kMethodNormal = 0x33;
constexpr uint8_t kUnpackVersion = 20;
constexpr uint8_t kHostMsDos = 0;
constexpr uint32_t kAttrArchive = 0x20;
constexpr uint32_t kAttrFolder = 0x10;

// Low byte first: 0x1234 is appended as 34 12. Bits above 16 are dropped, so callers keep v in
// range.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A block's checksum covers the header from its type byte on.
void AppendBlock(std::vector<uint8_t>& out, std::vector<uint8_t> header) {
  uint32_t crc = Crc32(header.data() + 2, header.size() - 2);
  // The low 16 bits of the CRC-32 fill the two zero bytes that callers leave at the front of the
  // header.
  header[0] = static_cast<uint8_t>(crc);
  header[1] = static_cast<uint8_t>(crc >> 8);
  out.insert(out.end(), header.begin(), header.end());
}

std::string ArchiveName(const std::string& name) {
  std::string stored = name;
  for (char& c : stored)
    if (c == '/') c = '\\';
  return stored;
}

void Encrypt(std::vector<uint8_t>& packed, const std::string& password) {
  // Rounds up to whole blocks, which needs a power-of-two block size: with 16, 20 bytes give 35 &
  // ~15 = 32. Empty data stays empty.
  packed.resize((packed.size() + RarCipher20::kBlockSize - 1) & ~(RarCipher20::kBlockSize - 1), 0);
  RarCipher20 cipher;
  cipher.SetKeys(password.c_str());
  for (size_t i = 0; i < packed.size(); i += RarCipher20::kBlockSize) cipher.EncryptBlock(packed.data() + i);
  cipher.Wipe();
}

}  // namespace

RarWriter::RarWriter(RarPackOptions options) : options_(std::move(options)) {
  if (options_.solid) options_.compress = true;
  bytes_.assign(kMarker, kMarker + 7);
  std::vector<uint8_t> main{0, 0, kTypeMain};
  Put16(main, options_.solid ? kMainSolid : 0);
  // Header size: checksum 2, type 1, flags 2, size 2 and reserved 2 + 4.
  Put16(main, 13);
  Put16(main, 0);
  Put32(main, 0);
  AppendBlock(bytes_, std::move(main));
}

RarWriter::~RarWriter() = default;

Rar20Encoder& RarWriter::Encoder() {
  if (!encoder_) {
    encoder_ = std::make_unique<Rar20Encoder>();
    encoder_->SetPaddedEnds(options_.solid && !options_.password.empty());
  }
  return *encoder_;
}

Rar20Encoder& RarWriter::EncoderForEntry() {
  // A fresh encoder keeps each entry independent; references obtained earlier from Encoder()
  // dangle after this.
  if (!options_.solid) encoder_.reset();
  Rar20Encoder& encoder = Encoder();
  encoder.BeginEntry();
  return encoder;
}

void RarWriter::AddFile(const std::string& name, const std::vector<uint8_t>& data) {
  // Empty files are stored. In a solid archive one also ends the stream and the next entry
  // starts afresh: unar (1.10) misreads any packed entry that follows an empty one in a stream.
  if (!options_.compress || data.empty()) {
    // The second data is copied, so encryption leaves the plain bytes intact for the size and
    // checksum.
    AddEntry(name, data, data, kMethodStored, 0, kAttrArchive);
    encoder_.reset();
    return;
  }
  Rar20Encoder& encoder = EncoderForEntry();
  encoder.Compress(data.data(), data.size());
  AddEncoded(name, encoder.EndEntry());
}

void RarWriter::AddAudioFile(const std::string& name, const std::vector<uint8_t>& data, int channels) {
  Rar20Encoder& encoder = EncoderForEntry();
  encoder.CompressAudio(data.data(), data.size(), channels);
  AddEncoded(name, encoder.EndEntry());
}

void RarWriter::AddEncoded(const std::string& name, Rar20Encoder::Entry entry) {
  AddEntry(name, entry.unpacked, std::move(entry.packed), kMethodNormal,
           entry.continuesSolid ? kFileContinuesSolid : 0, kAttrArchive);
}

void RarWriter::AddFolder(const std::string& name) {
  // encoder_ is left alone, so a solid stream runs on across a folder.
  AddEntry(name, {}, {}, kMethodStored, kFileFolder, kAttrFolder);
}

void RarWriter::AddEntry(const std::string& name, const std::vector<uint8_t>& unpacked, std::vector<uint8_t> packed,
                         uint8_t method, uint16_t flags, uint32_t attributes) {
  const std::string stored = ArchiveName(name);
  // The header size field has 16 bits, so a name may have at most 65503 bytes. Throwing here
  // leaves bytes_ unchanged.
  if (stored.size() > 0xFFFF - 32) throw std::invalid_argument("name too long: " + name);
  if ((flags & kFileFolder) != kFileFolder) flags |= kFileDictionary1M;
  if (!options_.password.empty() && (flags & kFileFolder) != kFileFolder) {
    flags |= kFileEncrypted;
    // Must precede the header, whose packed size includes the padding; the unpacked size still
    // gives the true length.
    Encrypt(packed, options_.password);
  }
  std::vector<uint8_t> header{0, 0, kTypeFile};
  Put16(header, kBlockHasData | flags);
  // 32 is the sum of the fixed fields, from the checksum through the attributes.
  Put16(header, static_cast<uint32_t>(32 + stored.size()));
  Put32(header, static_cast<uint32_t>(packed.size()));
  Put32(header, static_cast<uint32_t>(unpacked.size()));
  header.push_back(kHostMsDos);
  Put32(header, Crc32(unpacked.data(), unpacked.size()));
  Put32(header, options_.dosTime);
  header.push_back(kUnpackVersion);
  header.push_back(method);
  Put16(header, static_cast<uint32_t>(stored.size()));
  Put32(header, attributes);
  header.insert(header.end(), stored.begin(), stored.end());
  AppendBlock(bytes_, std::move(header));
  bytes_.insert(bytes_.end(), packed.begin(), packed.end());
}
