// Checks the Windows icon and manifest that the program carries: the .ico must
// hold the six drawn sizes, all 32-bit, with the 256 px image stored as PNG
// and every image inside the file; the manifest must ask for common controls
// 6, run as the invoking user without UI access and declare the five Windows
// versions. Each checker is also run on broken copies of the real file, so a
// check that stopped looking would show.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Reads the packaged icon and manifest as raw bytes and runs each through a checker that returns
// fault messages, so an empty list means the file is right. The icon path decodes the directory
// into entries and then tests each image's header and byte range; the manifest path strips
// comments, narrows the text to nested sections and compares attribute maps exactly. The
// broken-copy tests alter one thing in a fresh copy and look for part of the expected message, so
// rewording a fault means changing the matching case as well.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value. After a failed open the test goes on with an empty string, which icoFaults reports as
  // not an icon file.
  EXPECT_TRUE(in.good()) << "cannot open " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string resourceDir = SKETCHPAD_RESOURCE_DIR;

// --- .ico ------------------------------------------------------------------

constexpr std::string_view pngSignature{"\x89PNG\r\n\x1a\n", 8};

// Reads `bytes` bytes as a little-endian number by starting at the highest one: 20 00 (hex) gives
// 32. There is no bounds check, so callers compare sizes first. The cast stops bytes from 0x80 up
// from being sign-extended into the result.
std::uint32_t le(const std::string& d, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
  return v;
}

// The big-endian counterpart of le(), needed because PNG stores its numbers high byte first: 00 00
// 01 00 gives 256.
std::uint32_t be32(const std::string& d, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(d[at + i]);
  return v;
}

struct IcoEntry {
  std::size_t dirAt;  // where its 16-byte directory record starts
  int side;           // width in pixels (the byte 0 stands for 256)
  int height;
  int bitCount;
  // Both this and the offset are 32-bit in the file but held in 64 bits, so their sum cannot wrap
  // round and pass the end-of-file test.
  std::uint64_t size;
  std::uint64_t offset;
};

// Decodes as many whole directory records as the file holds, whatever count the header claims. A
// file under 6 bytes gives no entries.
std::vector<IcoEntry> icoEntries(const std::string& ico) {
  std::vector<IcoEntry> entries;
  if (ico.size() < 6) return entries;
  const std::size_t count = le(ico, 4, 2);
  for (std::size_t i = 0; i < count && 6 + 16 * (i + 1) <= ico.size(); ++i) {
    const std::size_t at = 6 + 16 * i;
    const auto side = [&](std::size_t b) {
      // Through unsigned char, since 128 would come out negative where char is signed.
      const int v = static_cast<unsigned char>(ico[b]);
      return v == 0 ? 256 : v;
    };
    entries.push_back(
        {at, side(at), side(at + 1), static_cast<int>(le(ico, at + 6, 2)), le(ico, at + 8, 4), le(ico, at + 12, 4)});
  }
  return entries;
}

// Returns a line for each thing wrong with the icon file; empty when it is right.
std::vector<std::string> icoFaults(const std::string& ico) {
  std::vector<std::string> faults;
  // The size test comes first because le() reads unchecked. Type 1 in the second field marks an
  // icon.
  if (ico.size() < 6 || le(ico, 0, 2) != 0 || le(ico, 2, 2) != 1) return {"not an icon file"};
  const std::size_t count = le(ico, 4, 2);
  // icoEntries() would silently return fewer records here, so the short directory is reported
  // before it is called. Six entries need 6 + 16 * 6 = 102 bytes.
  if (6 + 16 * count > ico.size()) return {"directory runs past the end of the file"};

  std::multiset<int> sides;
  // Byte ranges in use, starting with the directory itself.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges{{0, 6 + 16 * count}};
  for (const IcoEntry& e : icoEntries(ico)) {
    const std::string name = std::to_string(e.side) + " px entry";
    // Counted before the checks that skip the rest of an entry, so a misplaced image does not also
    // show up as a missing size.
    sides.insert(e.side);
    if (e.height != e.side) faults.push_back(name + " is not square");
    if (e.bitCount != 32) faults.push_back(name + " is not 32-bit");
    // Skipping the entry matters: substr() throws when the offset is past the end, and the range
    // would be meaningless in the overlap test.
    if (e.offset + e.size > ico.size()) {
      faults.push_back(name + " lies outside the file");
      continue;
    }
    // 40 bytes is the length of a BITMAPINFOHEADER, and it also covers the fixed positions read
    // below in either format, the furthest being byte 25 of a PNG.
    if (e.size < 40) {
      faults.push_back(name + " is too small to hold an image");
      continue;
    }
    ranges.emplace_back(e.offset, e.offset + e.size);
    const std::string data = ico.substr(e.offset, e.size);
    // A PNG has its 8-byte signature, a 4-byte chunk length and the chunk type at 12, which puts
    // width at 16, height at 20, bit depth at 24 and colour type at 25.
    if (data.compare(0, pngSignature.size(), pngSignature) == 0) {
      // IHDR: width, height, bit depth 8, colour type 6 (RGBA).
      const bool rgba = data.compare(12, 4, "IHDR") == 0 && be32(data, 16) == static_cast<std::uint32_t>(e.side) &&
                        be32(data, 20) == static_cast<std::uint32_t>(e.side) && data[24] == 8 && data[25] == 6;
      if (!rgba) faults.push_back(name + ": PNG is not 8-bit RGBA of its size");
    } else {
      if (e.side == 256) faults.push_back("256 px entry is not stored as PNG");
      // BITMAPINFOHEADER: the height counts colour rows and mask rows.
      const auto n = static_cast<std::uint64_t>(e.side);
      // Header, 4 bytes per pixel, then a 1-bit mask whose rows are padded to 4 bytes. For 48 px
      // that is 40 + 9216 + 2 * 4 * 48 = 9640. More data than this is accepted, less is not.
      const std::uint64_t need = 40 + n * n * 4 + (n + 31) / 32 * 4 * n;
      const bool bgra = le(data, 0, 4) == 40 && le(data, 4, 4) == n && le(data, 8, 4) == 2 * n &&
                        le(data, 14, 2) == 32 && le(data, 16, 4) == 0 && data.size() >= need;
      if (!bgra) faults.push_back(name + ": bitmap is not 32-bit BGRA of its size");
    }
  }
  // A multiset, so a size that occurs twice is a fault just as a missing one is.
  if (sides != std::multiset<int>{256, 128, 64, 48, 32, 16})
    faults.push_back("sizes are not exactly 256, 128, 64, 48, 32 and 16 px");
  // Once sorted by start, any overlap shows up between some pair of neighbours, so comparing each
  // range with the one before is enough. Ranges that merely touch pass: an image may start at 102,
  // right after a six-entry directory.
  std::sort(ranges.begin(), ranges.end());
  for (std::size_t i = 1; i < ranges.size(); ++i)
    if (ranges[i].first < ranges[i - 1].second) faults.push_back("images overlap each other or the directory");
  return faults;
}

// Puts the faults in one string, so that comparing with "" prints them all on failure and the
// broken-copy tests can search them at once.
std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

TEST(WindowsIcon, HoldsTheSixSizesAs32BitImagesInsideTheFile) {
  const std::string ico = readFile(resourceDir + "/sketchpad.ico");
  EXPECT_EQ(icoEntries(ico).size(), 6U);
  EXPECT_EQ(joined(icoFaults(ico)), "");
}

// Returns the first entry of that side. If there is none, the test is marked as failed and a
// zeroed entry comes back, so the caller still runs on.
IcoEntry entryOfSide(const std::string& ico, int side) {
  for (const IcoEntry& e : icoEntries(ico))
    if (e.side == side) return e;
  ADD_FAILURE() << "no " << side << " px entry";
  return {};
}

// at() throws on a position outside the file instead of writing there.
void setByte(std::string& s, std::uint64_t at, char v) { s.at(static_cast<std::size_t>(at)) = v; }

// Writes the low 32 bits, low byte first, as le() reads them back.
void setU32(std::string& s, std::uint64_t at, std::uint64_t v) {
  for (std::uint64_t i = 0; i < 4; ++i) setByte(s, at + i, static_cast<char>(v >> (8 * i)));
}

// `breakIt` edits the copy in place. `fault` need only be part of one reported line, since one
// change can cause several faults: a 16 px entry pointed at the 32 px image overlaps it and has
// the wrong dimensions too.
struct IcoBreakage {
  const char* what;
  std::function<void(std::string&)> breakIt;
  const char* fault;
};

TEST(WindowsIcon, FaultsInABrokenCopyAreFound) {
  const std::string good = readFile(resourceDir + "/sketchpad.ico");
  // Added to dirAt, 6 reaches the record's bit count and 12 its offset; added to an image's
  // offset, 14 reaches the bitmap's bit count. Byte 19 of a PNG is the low byte of its width, so
  // writing 1 turns 256 into 257. Writing 5 at byte 4 of the file lowers the entry count.
  const std::vector<IcoBreakage> cases{
      {"16 px declared 24-bit", [&](std::string& s) { setByte(s, entryOfSide(s, 16).dirAt + 6, 24); },
       "16 px entry is not 32-bit"},
      {"32 px bitmap of 24 bits", [&](std::string& s) { setByte(s, entryOfSide(s, 32).offset + 14, 24); },
       "32 px entry: bitmap is not 32-bit BGRA"},
      {"256 px not PNG", [&](std::string& s) { setByte(s, entryOfSide(s, 256).offset + 1, 'X'); },
       "256 px entry is not stored as PNG"},
      {"256 px PNG of another size", [&](std::string& s) { setByte(s, entryOfSide(s, 256).offset + 19, 1); },
       "256 px entry: PNG is not 8-bit RGBA"},
      {"48 px relabelled 40",
       [&](std::string& s) {
         // Looked up once, before the edits: after the first write no entry of side 48 would be
         // found. Width and height both change so that the entry stays square.
         const std::size_t at = entryOfSide(s, 48).dirAt;
         setByte(s, at, 40);
         setByte(s, at + 1, 40);
       },
       "sizes are not exactly"},
      {"last entry dropped", [](std::string& s) { setByte(s, 4, 5); }, "sizes are not exactly"},
      {"file cut short", [](std::string& s) { s.pop_back(); }, "lies outside the file"},
      {"two entries share data",
       [&](std::string& s) { setU32(s, entryOfSide(s, 16).dirAt + 12, entryOfSide(s, 32).offset); }, "images overlap"},
      {"image placed over the directory", [&](std::string& s) { setU32(s, entryOfSide(s, 128).dirAt + 12, 6); },
       "images overlap"},
  };
  for (const IcoBreakage& c : cases) {
    std::string broken = good;
    c.breakIt(broken);
    EXPECT_NE(joined(icoFaults(broken)).find(c.fault), std::string::npos)
        << c.what << ": expected \"" << c.fault << "\", got:\n"
        << joined(icoFaults(broken));
  }
}

// --- manifest --------------------------------------------------------------

using Attributes = std::map<std::string, std::string>;

// Removes comments so that commented-out elements do not count as present. An unclosed comment
// takes the rest of the text with it.
std::string withoutComments(std::string xml) {
  for (std::size_t at; (at = xml.find("<!--")) != std::string::npos;) {
    const std::size_t end = xml.find("-->", at);
    xml.erase(at, end == std::string::npos ? std::string::npos : end + 3 - at);
  }
  return xml;
}

// The text between the first <tag ...> and its </tag>, or "" when absent.
std::string section(const std::string& xml, const std::string& tag) {
  // The result begins with the start tag itself. A missing or self-closed element gives "", and
  // calls on "" give "" again, so nested calls need no checks between them.
  const std::size_t open = xml.find("<" + tag);
  const std::size_t close = xml.find("</" + tag + ">");
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  return xml.substr(open, close - open);
}

// The attributes of every start tag named `tag`, in document order.
std::vector<Attributes> elements(const std::string& xml, const std::string& tag) {
  std::vector<Attributes> found;
  for (std::size_t at = 0; (at = xml.find("<" + tag, at)) != std::string::npos;) {
    // Moving past the name first lets both the `continue` and the next search go forward.
    at += tag.size() + 1;
    // Searching for "assembly" also hits "<assemblyIdentity", where the next character is 'I', so
    // it is skipped.
    if (at >= xml.size() || (xml[at] != ' ' && xml[at] != '\n' && xml[at] != '\t' && xml[at] != '/' && xml[at] != '>'))
      continue;  // a longer name that starts the same
    std::size_t end = xml.find('>', at);
    if (end != std::string::npos && end > at && xml[end - 1] == '/') --end;  // an empty element: <tag a="1"/>
    std::istringstream in(xml.substr(at, end - at));
    Attributes attributes;
    std::string name;
    // Skipping white space first drops the gaps and line breaks between attributes. When only
    // white space is left, getline fails and the loop ends.
    while (std::getline(in >> std::ws, name, '=')) {
      // The character after '=' is taken as the closing delimiter, so single and double quotes
      // both work.
      const char quote = static_cast<char>(in.get());
      std::string value;
      std::getline(in, value, quote);
      attributes[name] = value;
    }
    // Added even without attributes, so the number of results equals the number of start tags.
    found.push_back(attributes);
  }
  return found;
}

// Compared as plain text with the manifest's Id values, so the braces and lower-case letters
// count.
const std::set<std::string> windowsVistaTo10{
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10
};

// Returns a line for each thing the manifest gets wrong; empty when it is right.
std::vector<std::string> manifestFaults(const std::string& text) {
  std::vector<std::string> faults;
  const std::string xml = withoutComments(text);
  const auto root = elements(xml, "assembly");
  // The size is tested first so that root[0] exists. Map equality also rejects any extra
  // attribute.
  if (root.size() != 1 ||
      root[0] != Attributes{{"xmlns", "urn:schemas-microsoft-com:asm.v1"}, {"manifestVersion", "1.0"}})
    faults.emplace_back("root is not an asm.v1 assembly of manifest version 1.0");

  // Narrowing to the dependency keeps an assemblyIdentity directly under the root from being
  // counted.
  const auto controls = elements(section(section(xml, "dependency"), "dependentAssembly"), "assemblyIdentity");
  const Attributes commonControls6{{"type", "win32"},
                                   {"name", "Microsoft.Windows.Common-Controls"},
                                   {"version", "6.0.0.0"},
                                   {"processorArchitecture", "*"},
                                   {"publicKeyToken", "6595b64144ccf1df"},
                                   {"language", "*"}};
  if (controls.size() != 1 || controls[0] != commonControls6)
    faults.emplace_back("dependency is not exactly common controls 6.0.0.0");

  const std::string trust = section(xml, "trustInfo");
  if (elements(xml, "trustInfo") != std::vector<Attributes>{{{"xmlns", "urn:schemas-microsoft-com:asm.v3"}}})
    faults.emplace_back("trustInfo is not in the asm.v3 namespace");
  const auto level = elements(section(section(trust, "security"), "requestedPrivileges"), "requestedExecutionLevel");
  if (level.size() != 1 || level[0] != Attributes{{"level", "asInvoker"}, {"uiAccess", "false"}})
    faults.emplace_back("execution level is not asInvoker without UI access");

  if (elements(xml, "compatibility") !=
      std::vector<Attributes>{{{"xmlns", "urn:schemas-microsoft-com:compatibility.v1"}}})
    faults.emplace_back("compatibility is not in the compatibility.v1 namespace");
  // A multiset catches an Id listed twice, and an element without an Id adds a text that matches
  // none of the expected ones.
  std::multiset<std::string> ids;
  for (const Attributes& os : elements(section(section(xml, "compatibility"), "application"), "supportedOS"))
    ids.insert(os.count("Id") != 0 ? os.at("Id") : "(no Id)");
  if (ids != std::multiset<std::string>(windowsVistaTo10.begin(), windowsVistaTo10.end()))
    faults.emplace_back("supportedOS is not exactly Windows Vista, 7, 8, 8.1 and 10");
  return faults;
}

TEST(WindowsManifest, AsksForCommonControls6AsInvokerAndVistaTo10) {
  EXPECT_EQ(joined(manifestFaults(readFile(resourceDir + "/sketchpad.manifest"))), "");
}

// Only the first occurrence of `from` is replaced.
struct ManifestBreakage {
  std::string from;
  std::string to;
  std::string fault;
};

TEST(WindowsManifest, FaultsInABrokenCopyAreFound) {
  const std::string good = readFile(resourceDir + "/sketchpad.manifest");
  // Must match the manifest's text exactly, spacing included. It is used twice: once deleted, and
  // once wrapped in a comment, which shows that withoutComments() does its work.
  const std::string win10 = R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)";
  const std::vector<ManifestBreakage> cases{
      {R"(version="6.0.0.0")", R"(version="5.82.0.0")", "common controls"},
      {"6595b64144ccf1df", "6595b64144ccf1de", "common controls"},
      {R"(language="*")", R"(language="en-us")", "common controls"},
      {"asInvoker", "requireAdministrator", "asInvoker"},
      {R"(uiAccess="false")", R"(uiAccess="true")", "asInvoker"},
      {"urn:schemas-microsoft-com:asm.v3", "urn:schemas-microsoft-com:asm.v2", "asm.v3"},
      {"urn:schemas-microsoft-com:compatibility.v1", "urn:schemas-microsoft-com:compat.v1", "compatibility.v1"},
      {win10, "", "supportedOS"},
      {win10, "<!-- " + win10 + " -->", "supportedOS"},
      {"{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{1f676c76-80e1-4239-95bb-83d0f6d0da79}", "supportedOS"},
  };
  for (const ManifestBreakage& c : cases) {
    std::string broken = good;
    const std::size_t at = broken.find(c.from);
    // Without this, a `from` that no longer occurs in the manifest would make replace() throw
    // instead of naming the stale case.
    ASSERT_NE(at, std::string::npos) << c.from;
    broken.replace(at, c.from.size(), c.to);
    EXPECT_NE(joined(manifestFaults(broken)).find(c.fault), std::string::npos)
        << "replacing " << c.from << " with " << c.to << ": expected \"" << c.fault << "\", got:\n"
        << joined(manifestFaults(broken));
  }
}

}  // namespace
