// A PDF of one Type 3 font whose glyphs are the bytes' glyphs, one form a distinct letter that
// shows its lines as text in that font (or fills its solid areas), and pages that only place
// the forms: `q zoom 0 0 zoom x y cm /Ln Do Q`. Pages are written as they are laid out, so memory
// does not grow with the banner's length beyond one number per page.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "drawing/Figures.h"
#include "drawing/PictureWriters.h"
#include "drawing/SolidLetter.h"
#include "utf8/Utf8.h"

namespace orivane::drawing {

namespace {

// A glyph's cell in glyph space: 100 units a point, the font matrix bringing it back to points.
constexpr int kCellUnitsAcross = 720;
constexpr int kCellUnitsDown = 1200;

constexpr double kMarkLength = 12;
constexpr double kMarkGap = 3;
constexpr double kMarkLine = 0.3;
// Page numbers: our glyphs at two thirds of a letter's byte.
constexpr double kNumberSize = 2.0 / 3.0;

// The objects of the file as they are written, and where each begins.
class PdfFile {
 public:
  explicit PdfFile(FdSink& sink) : sink_(sink) {}

  std::uint32_t New() {
    offsets_.push_back(0);
    return static_cast<std::uint32_t>(offsets_.size());
  }
  void Write(std::string_view text) { sink_.Write(text); }
  void Object(std::uint32_t number, std::string_view body) {
    offsets_[number - 1] = sink_.Offset();
    std::string head = std::to_string(number);
    head += " 0 obj\n";
    Write(head);
    Write(body);
    Write("\nendobj\n");
  }
  void Stream(std::uint32_t number, std::string_view dictionary, std::string_view content) {
    offsets_[number - 1] = sink_.Offset();
    std::string head = std::to_string(number);
    head += " 0 obj\n<< ";
    head += dictionary;
    head += " /Length ";
    head += std::to_string(content.size());
    head += " >>\nstream\n";
    Write(head);
    Write(content);
    Write("\nendstream\nendobj\n");
  }
  void Finish(std::uint32_t root, std::uint32_t info) {
    const unsigned long long xref = sink_.Offset();
    std::string table =
        "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    char entry[24];
    for (const unsigned long long offset : offsets_) {
      std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", offset);
      table += entry;
      if (table.size() > 65536) {
        Write(table);
        table.clear();
      }
    }
    table += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " +
             std::to_string(root) + " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" +
             std::to_string(xref) + "\n%%EOF\n";
    Write(table);
  }

 private:
  FdSink& sink_;
  std::vector<unsigned long long> offsets_;
};

std::string Reference(std::uint32_t number) { return std::to_string(number) + " 0 R"; }

void AppendHex(std::string& out, std::uint8_t byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 15];
}

// A PDF text string of UTF-8 `text`: UTF-16BE with its byte-order mark, in hex. Bytes that are
// no character are U+FFFD.
std::string TextString(std::string_view text) {
  std::string out = "<FEFF";
  const auto unit = [&out](std::uint32_t value) {
    AppendHex(out, static_cast<std::uint8_t>(value >> 8));
    AppendHex(out, static_cast<std::uint8_t>(value & 0xFF));
  };
  while (!text.empty()) {
    const Utf8Character read = DecodeUtf8(text);
    std::uint32_t code = read.kind == Utf8Character::kValid ? read.codePoint : 0xFFFD;
    text.remove_prefix(std::max<std::size_t>(
        read.length, read.kind == Utf8Character::kIncomplete ? text.size() : 1));
    if (code >= 0x10000) {
      code -= 0x10000;
      unit(0xD800 + (code >> 10));
      unit(0xDC00 + (code & 0x3FF));
    } else {
      unit(code);
    }
  }
  out += '>';
  return out;
}

// A glyph's drawing in glyph space: its runs of ink as rectangles, filled as one path.
std::string GlyphProcedure(const ByteGlyph& glyph) {
  if (!glyph.Inked()) return std::to_string(kCellUnitsAcross) + " 0 0 0 0 0 d1\n";
  std::string out = std::to_string(kCellUnitsAcross) + " 0 0 0 " +
                    std::to_string(kCellUnitsAcross) + " " + std::to_string(kCellUnitsDown) +
                    " d1\n";
  const auto across = [&glyph](std::uint32_t x) {
    return static_cast<long long>(x) * kCellUnitsAcross / glyph.width;
  };
  const auto up = [&glyph](std::uint32_t y) {
    return kCellUnitsDown - static_cast<long long>(y) * kCellUnitsDown / glyph.height;
  };
  for (const InkRun& run : glyph.runs) {
    out += std::to_string(across(run.x0)) + ' ' + std::to_string(up(run.y1)) + ' ' +
           std::to_string(across(run.x1) - across(run.x0)) + ' ' +
           std::to_string(up(run.y0) - up(run.y1)) + " re\n";
  }
  out += "f\n";
  return out;
}

// A letter's lines as text in the byte font, its origin at the letter's top left.
std::string TextLetter(const Drawing& drawing, const OrivaneLetter& letter) {
  std::string out = "BT\n/F 1 Tf\n";
  for (std::size_t row = 0; row < letter.down; ++row) {
    const std::string_view line = LetterLine(letter, row, drawing.grid.margin);
    std::size_t first = 0;
    std::size_t end = line.size();
    const auto inked = [&](std::size_t at) {
      return drawing.glyphs[static_cast<std::uint8_t>(line[at])].Inked();
    };
    while (first < end && !inked(first)) ++first;
    while (end > first && !inked(end - 1)) --end;
    if (first == end) continue;
    out += "1 0 0 1 ";
    AppendFigures(out, {static_cast<double>(first) * kColumnWidth,
                        -static_cast<double>(row + 1) * kLineHeight});
    out += " Tm <";
    for (std::size_t at = first; at < end; ++at)
      AppendHex(out, static_cast<std::uint8_t>(line[at]));
    out += "> Tj\n";
  }
  out += "ET\n";
  return out;
}

// A solid letter's areas, each filled under the even-odd rule.
std::string SolidLetter(const Drawing& drawing, const OrivaneLetter& letter, bool wide) {
  const double dotWidth = static_cast<double>(drawing.grid.DotWidth()) * kColumnWidth;
  std::string out;
  for (const auto& area : SolidAreas(letter, drawing.grid, wide)) {
    for (const Outline& outline : area) {
      for (std::size_t i = 0; i < outline.size(); ++i) {
        AppendFigures(out, {outline[i].x * dotWidth, -outline[i].y * kLineHeight});
        out += i == 0 ? " m\n" : " l\n";
      }
      out += "h\n";
    }
    out += "f*\n";
  }
  return out;
}

class PdfPages {
 public:
  PdfPages(const Drawing& drawing, PdfFile& file) : drawing_(drawing), file_(file) {}

  void Write() {
    const std::uint32_t catalog = file_.New();
    const std::uint32_t pages = file_.New();
    const std::uint32_t info = file_.New();
    file_.Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    file_.Object(catalog, "<< /Type /Catalog /Pages " + Reference(pages) + " >>");
    file_.Object(info, "<< /Title " + TextString(drawing_.title) +
                           " /Creator (Orivane) /Producer (Orivane) >>");
    const std::string font = WriteFont();
    const std::uint32_t resources = WriteLetters(font);
    std::vector<std::uint32_t> kids;
    kids.reserve(drawing_.layout.pages.size());
    for (std::size_t index = 0; index < drawing_.layout.pages.size(); ++index) {
      kids.push_back(WritePage(index, pages, resources));
    }
    std::string tree = "<< /Type /Pages /Count " + std::to_string(kids.size()) + " /Kids [";
    for (const std::uint32_t kid : kids) {
      tree += Reference(kid);
      tree += ' ';
    }
    tree += "] >>";
    file_.Object(pages, tree);
    file_.Finish(catalog, info);
  }

 private:
  // The bytes any letter or page number shows, written as the font's glyphs; the font's
  // reference, or empty when nothing is shown as text.
  std::string WriteFont() {
    std::array<bool, 256> used{};
    if (!drawing_.layout.solid) used = BytesShown(drawing_.banner, drawing_.grid.margin);
    if (drawing_.layout.numbered) {
      for (char digit = '0'; digit <= '9'; ++digit) used[static_cast<std::uint8_t>(digit)] = true;
    }
    std::string procedures;
    std::string differences;
    bool any = false;
    for (std::size_t code = 0; code < 256; ++code) {
      if (!used[code]) continue;
      any = true;
      const std::uint32_t number = file_.New();
      file_.Stream(number, "", GlyphProcedure(drawing_.glyphs[code]));
      const std::string name = "/g" + std::to_string(code);
      procedures += name + ' ' + Reference(number) + ' ';
      differences += std::to_string(code) + ' ' + name + ' ';
    }
    if (!any) return {};
    const std::uint32_t charProcs = file_.New();
    file_.Object(charProcs, "<< " + procedures + ">>");
    std::string widths;
    for (int code = 0; code < 256; ++code) widths += std::to_string(kCellUnitsAcross) + ' ';
    const std::uint32_t fontObject = file_.New();
    file_.Object(fontObject,
                 "<< /Type /Font /Subtype /Type3 /Name /F /FontBBox [0 0 " +
                     std::to_string(kCellUnitsAcross) + ' ' + std::to_string(kCellUnitsDown) +
                     "] /FontMatrix [0.01 0 0 0.01 0 0] /CharProcs " + Reference(charProcs) +
                     " /Encoding << /Type /Encoding /Differences [" + differences +
                     "] >> /FirstChar 0 /LastChar 255 /Widths [" + widths +
                     "] /Resources << >> >>");
    return Reference(fontObject);
  }

  // Each distinct letter as a form; the resources every page shares.
  std::uint32_t WriteLetters(const std::string& font) {
    const std::string fonts = font.empty() ? std::string() : "/Font << /F " + font + " >> ";
    const double across =
        static_cast<double>(drawing_.layout.solid ? static_cast<std::size_t>(drawing_.grid.rows) *
                                                        drawing_.grid.DotWidth()
                                                  : drawing_.grid.columns) *
        kColumnWidth;
    std::string forms;
    for (std::size_t i = 0; i < drawing_.banner.letters.size(); ++i) {
      const OrivaneLetter& letter = drawing_.banner.letters[i];
      if (letter.down == 0) continue;
      const std::uint32_t number = file_.New();
      std::string dictionary = "/Type /XObject /Subtype /Form /BBox [0 ";
      AppendFigure(dictionary, -static_cast<double>(letter.down) * kLineHeight);
      dictionary += ' ';
      AppendFigure(dictionary, across);
      dictionary += " 0] /Resources << " + fonts + ">>";
      file_.Stream(number, dictionary,
                   drawing_.layout.solid ? SolidLetter(drawing_, letter, drawing_.grid.wide[i])
                                         : TextLetter(drawing_, letter));
      forms += "/L" + std::to_string(i) + ' ' + Reference(number) + ' ';
    }
    const std::uint32_t resources = file_.New();
    file_.Object(resources, "<< " + fonts + "/XObject << " + forms + ">> >>");
    return resources;
  }

  std::uint32_t WritePage(std::size_t index, std::uint32_t parent, std::uint32_t resources) {
    const PictureLayout& layout = drawing_.layout;
    const PlacedPage& page = layout.pages[index];
    content_.clear();
    EachLetter(
        drawing_.banner, page, [&](const OrivaneLetter&, std::uint32_t distinct, std::size_t line) {
          const double top =
              layout.top + static_cast<double>(line - page.firstLine) * layout.LineHeight();
          content_ += "q ";
          AppendFigures(content_, {layout.zoom, 0, 0, layout.zoom, layout.left, page.length - top});
          content_ += " cm /L" + std::to_string(distinct) + " Do Q\n";
        });
    if (layout.numbered) {
      PaintNumber(page, index + 1);
      if (index > 0) PaintMarks(page, layout.top);
      if (index + 1 < layout.pages.size()) {
        PaintMarks(page, layout.top + static_cast<double>(page.lines) * layout.LineHeight());
      }
    }
    const std::uint32_t contents = file_.New();
    file_.Stream(contents, "", content_);
    const std::uint32_t number = file_.New();
    std::string body = "<< /Type /Page /Parent " + Reference(parent) + " /MediaBox [0 0 ";
    AppendFigure(body, page.width);
    body += ' ';
    AppendFigure(body, page.length);
    body += "] /Resources " + Reference(resources) + " /Contents " + Reference(contents) + " >>";
    file_.Object(number, body);
    return number;
  }

  void PaintNumber(const PlacedPage& page, std::size_t number) {
    const std::string digits = std::to_string(number);
    const double width = kColumnWidth * kNumberSize;
    const double height = kLineHeight * kNumberSize;
    const PictureLayout& layout = drawing_.layout;
    const double x = page.width - layout.numberRight - static_cast<double>(digits.size()) * width;
    content_ += "BT /F 1 Tf ";
    AppendFigures(content_, {kNumberSize, 0, 0, kNumberSize, x, layout.numberTop - height});
    content_ += " Tm <";
    for (const char digit : digits) AppendHex(content_, static_cast<std::uint8_t>(digit));
    content_ += "> Tj ET\n";
  }

  // Short rules outside the letters' left and right edges at the height where one sheet's
  // letters end and the next one's begin: laid edge to edge, the rules of two sheets make one
  // line.
  void PaintMarks(const PlacedPage& page, double y) {
    const PictureLayout& layout = drawing_.layout;
    const double left = layout.left;
    const double right = layout.left + layout.width;
    const double at = page.length - y;
    const auto rule = [&](double from, double to) {
      AppendFigures(content_, {from, at});
      content_ += " m ";
      AppendFigures(content_, {to, at});
      content_ += " l\n";
    };
    content_ += "q ";
    AppendFigure(content_, kMarkLine);
    content_ += " w\n";
    // Within what the printer reaches across the sheet.
    const double reachLeft = layout.reachLeft;
    const double reachRight = std::max(layout.reachRight, reachLeft);
    rule(std::max(reachLeft, left - kMarkGap - kMarkLength), std::max(reachLeft, left - kMarkGap));
    rule(std::min(reachRight, right + kMarkGap),
         std::min(reachRight, right + kMarkGap + kMarkLength));
    content_ += "S Q\n";
  }

  const Drawing& drawing_;
  PdfFile& file_;
  std::string content_;
};

}  // namespace

WriteProblem WritePdf(const Drawing& drawing, FdSink& sink) {
  PdfFile file(sink);
  PdfPages(drawing, file).Write();
  return {};
}

}  // namespace orivane::drawing
