/*
 * Turns SVG text or raw RGBA bytes into immutable, shared sprites. For a named sprite, Get looks
 * in a mutex-guarded cache, then Load reads the file, ReadSvgSpriteInfo takes size, border, pivot
 * and scale from the root element's attributes, and the Sprite constructor corrects out-of-range
 * values. Only the root tag is parsed here; the drawing itself is left to whoever uses the path.
 * Sprites made from pixels go straight to the constructor and never enter the cache.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

#include <charconv>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

std::mutex g_mutex;
// Holds successful loads only, keyed by the name as passed to Get. Every access takes g_mutex.
std::unordered_map<std::string, SpriteRef> g_cache;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

// Reads up to `count` numbers separated by spaces or commas; the count read.
int ReadNumbers(std::string_view text, float* out, int count) {
    // A short or malformed list leaves the numbers read so far in `out`, so callers compare the
    // count with what they need before using any.
    int n = 0;
    size_t i = 0;
    while (n < count) {
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        if (i >= text.size()) break;
        // std::from_chars does not accept a leading plus, so it is skipped by hand.
        if (text[i] == '+') ++i;
        float v = 0;
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v);
        if (ec != std::errc() || !std::isfinite(v)) break;
        out[n++] = v;
        i = static_cast<size_t>(end - text.data());
    }
    return n;
}

// A length attribute in pixels: bare numbers and px, or physical units at 96 per inch.
bool ReadLength(std::string_view text, float& out) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    float v = 0;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Zero, negative and non-finite lengths count as absent, which lets the caller fall back to
    // the viewBox.
    if (ec != std::errc() || !std::isfinite(v) || v <= 0) return false;
    std::string_view unit(end, static_cast<size_t>(text.data() + text.size() - end));
    float scale = 0;
    if (unit.empty() || unit == "px")
        scale = 1;
    else if (unit == "pt")
        scale = 96.0f / 72.0f;
    else if (unit == "pc")
        scale = 16;
    else if (unit == "in")
        scale = 96;
    else if (unit == "cm")
        scale = 96.0f / 2.54f;
    else if (unit == "mm")
        scale = 96.0f / 25.4f;
    // An unlisted unit such as % or em leaves scale at 0 and fails without touching `out`. A known
    // one converts: "12pt" gives 12 * 96 / 72 = 16 pixels.
    if (scale == 0) return false;
    out = v * scale;
    return true;
}

struct Attribute {
    std::string_view name, value;
};

// The attributes of the document's first element, or false when it is not an svg element.
bool RootAttributes(std::string_view doc, std::vector<Attribute>& out) {
    size_t i = 0;
    // Skips the XML declaration, comments and doctype until a tag that opens an element.
    for (;;) {
        i = doc.find('<', i);
        if (i == std::string_view::npos) return false;
        std::string_view rest = doc.substr(i);
        size_t close = std::string_view::npos;
        if (rest.starts_with("<?"))
            close = doc.find("?>", i);
        else if (rest.starts_with("<!--"))
            close = doc.find("-->", i);
        else if (rest.starts_with("<!"))
            close = doc.find('>', i);
        else
            break;
        if (close == std::string_view::npos) return false;
        i = close + 1;
    }
    ++i;
    size_t nameStart = i;
    while (i < doc.size() && !IsSpace(doc[i]) && doc[i] != '>' && doc[i] != '/')
        ++i;
    std::string_view name = doc.substr(nameStart, i - nameStart);
    // Accepts a namespace prefix as well, as in "x:svg".
    if (name != "svg" && !name.ends_with(":svg")) return false;
    for (;;) {
        while (i < doc.size() && IsSpace(doc[i]))
            ++i;
        if (i >= doc.size()) return false;
        if (doc[i] == '>' || doc[i] == '/') return true;
        size_t a = i;
        while (i < doc.size() && doc[i] != '=' && !IsSpace(doc[i]) && doc[i] != '>')
            ++i;
        std::string_view attr = doc.substr(a, i - a);
        while (i < doc.size() && IsSpace(doc[i]))
            ++i;
        if (i >= doc.size() || doc[i] != '=') return false;
        ++i;
        while (i < doc.size() && IsSpace(doc[i]))
            ++i;
        if (i >= doc.size() || (doc[i] != '"' && doc[i] != '\'')) return false;
        char quote = doc[i++];
        size_t end = doc.find(quote, i);
        if (end == std::string_view::npos) return false;
        // Both views point into `doc`, so the attributes are valid only while the document text
        // lives. Values are kept raw, with no entity decoding.
        out.push_back({attr, doc.substr(i, end - i)});
        i = end + 1;
    }
}

// A rejected name, an unreadable file and an SVG without a usable size all come back as null,
// which Get reports as a missing sprite.
SpriteRef Load(std::string_view name) {
    // Names come from content: keep them inside the sprites folder.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos ||
        name.find('\\') != std::string_view::npos)
        return nullptr;
    std::string relative = "sprites/" + std::string(name) + ".svg";
    std::optional<std::string> text = Assets::ReadText(relative);
    if (!text) return nullptr;
    SpriteDesc desc;
    if (!ReadSvgSpriteInfo(*text, desc)) return nullptr;
    desc.name = std::string(name);
    desc.path = Assets::Path(relative);
    return std::make_shared<const Sprite>(std::move(desc));
}

} // namespace

Sprite::Sprite(SpriteDesc desc) : d_(std::move(desc)) {
    // Written as !(x > 0) so that NaN is replaced too; boundsSize divides by this value.
    if (!(d_.pixelsPerUnit > 0) || !std::isfinite(d_.pixelsPerUnit)) d_.pixelsPerUnit = 100;
    SpriteBorder& b = d_.border;
    // Each edge is limited on its own: a left border of 150 on a picture 100 wide becomes 100,
    // whatever the right border is.
    b.left = Mathf::Clamp(b.left, 0, d_.pixelSize.x);
    b.right = Mathf::Clamp(b.right, 0, d_.pixelSize.x);
    b.bottom = Mathf::Clamp(b.bottom, 0, d_.pixelSize.y);
    b.top = Mathf::Clamp(b.top, 0, d_.pixelSize.y);
}

// Attributes are applied as they are met, so `out` may be partly changed when this returns false;
// Load then discards it. A malformed border, pivot or scale is ignored and keeps the value already
// in `out`.
bool ReadSvgSpriteInfo(std::string_view svg, SpriteDesc& out) {
    std::vector<Attribute> attrs;
    if (!RootAttributes(svg, attrs)) return false;
    float width = 0, height = 0, box[4] = {};
    bool hasWidth = false, hasHeight = false, hasBox = false;
    for (const Attribute& a : attrs) {
        if (a.name == "width")
            hasWidth = ReadLength(a.value, width);
        else if (a.name == "height")
            hasHeight = ReadLength(a.value, height);
        else if (a.name == "viewBox")
            hasBox = ReadNumbers(a.value, box, 4) == 4;
        else if (a.name == "data-border") {
            float v[4];
            if (ReadNumbers(a.value, v, 4) == 4) out.border = {v[0], v[1], v[2], v[3]};
        } else if (a.name == "data-pivot") {
            float v[2];
            if (ReadNumbers(a.value, v, 2) == 2) out.pivot = {v[0], v[1]};
        } else if (a.name == "data-ppu") {
            float v = 0;
            if (ReadNumbers(a.value, &v, 1) == 1 && v > 0) out.pixelsPerUnit = v;
        }
    }
    // The viewBox holds min x, min y, width, height, so the size is in elements 2 and 3. Each axis
    // falls back separately: width="100%" with height="20" and viewBox="0 0 64 32" gives 64 by 20.
    if (!hasWidth && hasBox && box[2] > 0) width = box[2], hasWidth = true;
    if (!hasHeight && hasBox && box[3] > 0) height = box[3], hasHeight = true;
    if (!hasWidth || !hasHeight) return false;
    out.pixelSize = {width, height};
    return true;
}

// The lock is not held while the file is read, so a slow load does not block lookups of other
// sprites. Failures are not cached, and the next call tries the file again.
SpriteRef Sprites::Get(std::string_view name) {
    {
        std::lock_guard lock(g_mutex);
        if (auto it = g_cache.find(std::string(name)); it != g_cache.end()) return it->second;
    }
    SpriteRef sprite = Load(name);
    if (!sprite) {
        Debug::LogError("[Sprites] Missing sprite: {0}", name);
        return nullptr;
    }
    std::lock_guard lock(g_mutex);
    // Another thread may have loaded the same name meanwhile; emplace then keeps the entry already
    // there, and both callers share that one sprite.
    return g_cache.emplace(std::string(name), std::move(sprite)).first->second;
}

SpriteRef Sprites::FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba,
                              float pixelsPerUnit, Vector2 pivot) {
    // The casts make the product size_t, where int could overflow. A 2 by 3 picture needs exactly
    // 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Debug::LogError("[Sprites] Bad pixels for sprite: {0}", name);
        return nullptr;
    }
    SpriteDesc desc;
    desc.name = std::move(name);
    desc.pixelSize = {static_cast<float>(width), static_cast<float>(height)};
    desc.pixelsPerUnit = pixelsPerUnit;
    desc.pivot = pivot;
    desc.pixels = std::move(rgba);
    return std::make_shared<const Sprite>(std::move(desc));
}

// Drops just the cache's own references; the next Get of a name reads its file again.
void Sprites::ClearCache() {
    std::lock_guard lock(g_mutex);
    g_cache.clear();
}

} // namespace engine
