// Draws the help screen as a PNG picture: the program runs without
// parameters on an emulated VGA PC (mode 3, 80 x 25), and each of the
// screen's cells is drawn with an 8 x 16 console font of code page 437 in the
// VGA's sixteen text colours, so the picture is 640 x 400 pixels.
//
//   screen_picture --font /usr/share/consolefonts/default8x16.psf.gz --write docs/help-screen.png
//   screen_picture --font ... --compare docs/help-screen.png
//
// --compare draws the screen again and fails (exit status 1) when the file
// shows other pixels or colours, naming the first cell that differs. The
// pixels are compared after decoding, not the file's bytes, so another
// release of zlib that compresses differently does not count as a change.
// Exit status 2 means the tool could not do its work (a bad font, a file that
// cannot be read or written).
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/emulated/emulated_pc.h"
#include "platform/emulated/pc_start.h"
#include "platform/emulated/runtime.h"
#include "platform/entry.h"
#include "platform/host/runtime.h"
#include "platform/text_attribute.h"

namespace {

using namespace tamrik;
using Bytes = std::vector<std::uint8_t>;

using emulated::kScreenColumns;
constexpr unsigned kRows = 25;
constexpr unsigned kGlyphWidth = 8, kGlyphHeight = 16;
constexpr unsigned kWidth = kScreenColumns * kGlyphWidth, kHeight = kRows * kGlyphHeight;
// Four bits a pixel: two pixels a byte, and a filter-type byte before each row.
constexpr unsigned kRowBytes = 1 + kWidth / 2;

// The VGA's colours in text mode as red, green and blue, in the order of the
// palette numbers (black, blue, green, cyan, red, magenta, brown, light grey,
// then the eight bright ones).
constexpr std::uint8_t kPalette[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};
static_assert(kPalette[kBrown][1] == 0x55 && kPalette[kYellow][2] == 0x55);

using Font = std::array<std::uint8_t, 256 * kGlyphHeight>;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "screen_picture: %s\n", message.c_str());
  std::exit(2);
}

// A PC Screen Font (version 1 or 2, gzipped or not) of 8 x 16 glyphs whose
// first 256 glyphs stand in code page 437 order, as the VGA's own font does.
Font ReadFont(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) Fail("cannot open the font " + path);
  Bytes data;
  std::uint8_t chunk[4096];
  int count = 0;
  while ((count = gzread(file, chunk, sizeof chunk)) > 0)
    data.insert(data.end(), chunk, chunk + count);
  gzclose(file);
  auto word = [&data](std::size_t at) {
    return std::uint32_t{data[at]} | std::uint32_t{data[at + 1]} << 8 |
           std::uint32_t{data[at + 2]} << 16 | std::uint32_t{data[at + 3]} << 24;
  };
  std::size_t glyphs_at = 0, glyph_count = 0, glyph_bytes = 0, height = 0, width = 8;
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
    glyphs_at = 4;
    glyph_count = (data[2] & 1) != 0 ? 512 : 256;
    glyph_bytes = height = data[3];
  } else if (data.size() >= 32 && word(0) == 0x864AB572) {
    glyphs_at = word(8);
    glyph_count = word(16);
    glyph_bytes = word(20);
    height = word(24);
    width = word(28);
  } else {
    Fail(path + " is not a PC Screen Font");
  }
  if (width != kGlyphWidth || height != kGlyphHeight || glyph_bytes != kGlyphHeight ||
      glyph_count < 256 || data.size() < glyphs_at + 256 * glyph_bytes) {
    Fail(path + " is not a font of at least 256 glyphs of 8 x 16 pixels");
  }
  Font font;
  std::memcpy(font.data(), data.data() + glyphs_at, font.size());
  return font;
}

// The screen as PNG rows: each row a filter byte (0, none) and the pixels'
// colour numbers, two to a byte, the left one in the high half.
Bytes DrawScreen(const emulated::PcState& pc, const Font& font) {
  Bytes rows(std::size_t{kRowBytes} * kHeight, 0);
  const std::uint16_t segment = emulated::ScreenSegment(pc);
  for (unsigned row = 0; row < kRows; ++row) {
    for (unsigned column = 0; column < kScreenColumns; ++column) {
      const std::uint16_t cell = emulated::ReadWord(pc, segment, emulated::CellOffset(row, column));
      const unsigned character = cell & 0xFF, attribute = cell >> 8;
      const unsigned foreground = attribute & 0x0F, background = attribute >> 4;
      for (unsigned line = 0; line < kGlyphHeight; ++line) {
        const std::uint8_t bits = font[character * kGlyphHeight + line];
        std::uint8_t* out = &rows[(row * kGlyphHeight + line) * kRowBytes + 1 + column * 4];
        for (unsigned x = 0; x < kGlyphWidth; ++x) {
          const unsigned colour = (bits & (0x80 >> x)) != 0 ? foreground : background;
          out[x / 2] = static_cast<std::uint8_t>(out[x / 2] | colour << ((x % 2) != 0 ? 0 : 4));
        }
      }
    }
  }
  return rows;
}

Bytes HeaderChunk() {
  Bytes header(13, 0);
  header[2] = kWidth >> 8;
  header[3] = kWidth & 0xFF;
  header[6] = kHeight >> 8;
  header[7] = kHeight & 0xFF;
  header[8] = 4;  // bits a pixel
  header[9] = 3;  // colour numbers into a palette
  return header;
}

Bytes PaletteChunk() {
  Bytes palette;
  for (const auto& colour : kPalette) palette.insert(palette.end(), colour, colour + 3);
  return palette;
}

void AppendChunk(Bytes& png, const char* type, const Bytes& data) {
  const auto length = static_cast<std::uint32_t>(data.size());
  for (int shift = 24; shift >= 0; shift -= 8)
    png.push_back(static_cast<std::uint8_t>(length >> shift));
  const std::size_t type_at = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, png.data() + type_at, static_cast<uInt>(png.size() - type_at)));
  for (int shift = 24; shift >= 0; shift -= 8)
    png.push_back(static_cast<std::uint8_t>(crc >> shift));
}

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

Bytes EncodePng(const Bytes& rows) {
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  Bytes packed(packed_size);
  if (compress2(packed.data(), &packed_size, rows.data(), static_cast<uLong>(rows.size()), 9) !=
      Z_OK) {
    Fail("zlib could not compress the picture");
  }
  packed.resize(packed_size);
  Bytes png(kSignature, kSignature + 8);
  AppendChunk(png, "IHDR", HeaderChunk());
  AppendChunk(png, "PLTE", PaletteChunk());
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", {});
  return png;
}

// What a PNG holds, as far as this tool writes it: the header, the palette
// and the unpacked rows. False when the file is no PNG or its chunks are cut.
struct Picture {
  Bytes header, palette, rows;
};

bool DecodePng(const Bytes& png, Picture& picture) {
  if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) return false;
  Bytes packed;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = std::uint32_t{png[at]} << 24 | std::uint32_t{png[at + 1]} << 16 |
                                 std::uint32_t{png[at + 2]} << 8 | png[at + 3];
    if (length > png.size() - at - 12) return false;
    const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const auto data = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
    const Bytes chunk(data, data + length);
    if (type == "IHDR") picture.header = chunk;
    if (type == "PLTE") picture.palette = chunk;
    if (type == "IDAT") packed.insert(packed.end(), chunk.begin(), chunk.end());
    at += 12 + length;
  }
  // One byte more than the rows need shows a picture that is too large.
  uLongf size = std::size_t{kRowBytes} * kHeight + 1;
  picture.rows.resize(size);
  if (uncompress(picture.rows.data(), &size, packed.data(), static_cast<uLong>(packed.size())) !=
      Z_OK) {
    return false;
  }
  picture.rows.resize(size);
  return true;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// 0 when `path` shows what `rows` show, 1 (with the reason) when it does not.
int Compare(const std::string& path, const Bytes& rows) {
  Picture picture;
  if (!DecodePng(ReadFile(path), picture)) {
    std::fprintf(stderr, "%s is not a PNG picture that this tool can read\n", path.c_str());
    return 1;
  }
  if (picture.header != HeaderChunk() || picture.palette != PaletteChunk()) {
    std::fprintf(stderr, "%s is not a 640 x 400 picture in the VGA's 16 colours\n", path.c_str());
    return 1;
  }
  if (picture.rows.size() != rows.size()) {
    std::fprintf(stderr, "%s holds %zu bytes of pixel rows, not %zu\n", path.c_str(),
                 picture.rows.size(), rows.size());
    return 1;
  }
  for (std::size_t at = 0; at < rows.size(); ++at) {
    if (picture.rows[at] == rows[at]) continue;
    const std::size_t line = at / kRowBytes, x = (at % kRowBytes - 1) * 2;
    std::fprintf(stderr, "%s differs from the screen first in the cell at column %zu, row %zu\n",
                 path.c_str(), x / kGlyphWidth + 1, line / kGlyphHeight + 1);
    return 1;
  }
  return 0;
}

struct Options {
  std::string font, write, compare;
} options;

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: screen_picture --font FONT.psf[.gz] (--write | --compare) PICTURE.png\n");
  std::exit(2);
}

Options ReadOptions(int argc, char** argv) {
  Options read;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--font") {
      read.font = argv[i + 1];
    } else if (name == "--write") {
      read.write = argv[i + 1];
    } else if (name == "--compare") {
      read.compare = argv[i + 1];
    } else {
      Usage();
    }
  }
  if (argc % 2 == 0 || read.font.empty() || read.write.empty() == read.compare.empty()) Usage();
  return read;
}

Font font;

// The program's end hands over here, after its exit procedures have run: the
// screen is as the user sees it when the prompt comes back.
[[noreturn]] void DrawWhenTheProgramEnds(std::uint8_t) {
  const Bytes rows = DrawScreen(emulated::Pc(), font);
  if (!options.compare.empty()) {
    const int status = Compare(options.compare, rows);
    if (status != 0) {
      std::fprintf(stderr,
                   "the picture no longer shows the help screen; draw it anew with\n"
                   "  cmake --build --preset debug --target help_picture\n");
    }
    std::exit(status);
  }
  const Bytes png = EncodePng(rows);
  std::ofstream out(options.write, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  if (!out) Fail("cannot write " + options.write);
  std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  options = ReadOptions(argc, argv);
  font = ReadFont(options.font);

  emulated::PcSetup setup;
  setup.adapter = emulated::Adapter::kVga;
  setup.video_mode = 3;
  setup.rows_byte = kRows - 1;
  setup.cursor_row = kRows;
  setup.log_events = false;
  emulated::Emulated().program_path = "C:\\TOOLS\\TAMRIK.EXE";
  host::Host().instead_of_exit = DrawWhenTheProgramEnds;
  emulated::StartProgramPc(setup);
  ProgramEntry();
}
