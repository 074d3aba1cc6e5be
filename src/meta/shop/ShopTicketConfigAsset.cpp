/*
 * Turns the shop's JSON text into a checked catalogue and answers look-ups by position or store
 * id. Load reads the asset and hands the text to FromJson, which runs a Reader over it: Read walks
 * the list and Item checks each entry field by field. A bad field rejects the whole catalogue, so
 * callers get either a complete list or a problem. Both look-ups return pointers into datas, which
 * stay valid only while that vector is unchanged.
 */
#include "meta/shop/ShopTicketConfigAsset.h"

#include "level/ConfigReader.h"

#include <fmt/format.h>

#include <set>

using Json = nlohmann::json;

namespace {

// The highest limit here still fits a 32-bit int, which makes the narrowing cast in Whole
// lossless.
constexpr long long kMaxTickets = 1'000'000'000;
constexpr long long kMaxVipDays = 10'000;
constexpr long long kMaxViewIndex = 100;
// Longer texts are no price or id a store would give.
constexpr size_t kMaxText = 200;
// More products than any shop would list.
constexpr size_t kMaxProducts = 1000;

class Reader : public ConfigReader {
public:
    using ConfigReader::ConfigReader;

    // A missing key gives `absent`, but a key that is present must hold an integer in range: 2.5,
    // "3", null and -1 are all refused. The type is tested first because reading a number out of a
    // string would throw the JSON library's own error instead of one naming the field.
    int Whole(const Json& entry, const char* key, const std::string& field, long long highest,
              int absent) const {
        const auto it = entry.find(key);
        if (it == entry.end()) return absent;
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > highest)
            Fail(field, fmt::format("expected a whole number from 0 to {}", highest));
        return static_cast<int>(it->get<long long>());
    }

    // An optional key may be left out and then reads as empty text; once present it passes the
    // same checks as a required one.
    std::string Text(const Json& entry, const char* key, const std::string& field,
                     bool required) const {
        if (!required && !entry.contains(key)) return {};
        std::string text = String(entry, key, field);
        if (text.size() > kMaxText) Fail(field, fmt::format("longer than {} characters", kMaxText));
        return text;
    }

    ShopTicketItemData Item(const Json& entry, const std::string& field) const {
        if (!entry.is_object()) Fail(field, "expected an object");
        ShopTicketItemData item;
        item.id = Text(entry, "id", field + ".id", true);
        item.packageId = Text(entry, "packageId", field + ".packageId", true);
        // The store id is the look-up key, so it may not be blank. An empty id or price text
        // passes.
        if (item.packageId.empty()) Fail(field + ".packageId", "is empty");
        item.price = Text(entry, "price", field + ".price", true);
        item.analyticEventId = Text(entry, "analyticEventId", field + ".analyticEventId", false);
        item.ticketAmount = Whole(entry, "ticketAmount", field + ".ticketAmount", kMaxTickets, 0);
        item.vipDays = Whole(entry, "vipDays", field + ".vipDays", kMaxVipDays, 0);
        item.viewIndex = Whole(entry, "viewIndex", field + ".viewIndex", kMaxViewIndex, 0);
        // Without the key the struct's default of false stands. Only a real JSON boolean is taken,
        // so 1 or "true" is refused.
        if (const auto it = entry.find("removeAds"); it != entry.end()) {
            if (!it->is_boolean()) Fail(field + ".removeAds", "expected true or false");
            item.removeAds = it->get<bool>();
        }
        return item;
    }

    std::shared_ptr<ShopTicketConfigAsset> Read(std::string_view text) const {
        const Json root = ParseObject(text);
        const Json& list = Required(root, "datas", "datas");
        if (!list.is_array()) Fail("datas", "expected a list of products");
        if (list.size() > kMaxProducts)
            Fail("datas", fmt::format("more than {} products", kMaxProducts));
        auto asset = std::make_shared<ShopTicketConfigAsset>();
        std::set<std::string, std::less<>> seen;
        for (size_t i = 0; i < list.size(); ++i) {
            // The index goes into the field path, so a fault in the third product is reported
            // under a name such as "datas[2].price".
            const std::string field = fmt::format("datas[{}]", i);
            ShopTicketItemData item = Item(list[i], field);
            // Look-ups take the first entry of an id, so a second one would never be sold.
            if (!seen.insert(item.packageId).second)
                Fail(field + ".packageId", fmt::format("\"{}\" is given twice", item.packageId));
            // Entries are appended in file order, and that order is what look-up by position and
            // the shop list rely on.
            asset->datas.push_back(std::move(item));
        }
        return asset;
    }
};

} // namespace

// The sign is tested before the cast to an unsigned type; for two products, 0 and 1 give an entry
// while -1 and 2 give null.
const ShopTicketItemData* ShopTicketConfigAsset::GetShopTicketItemData(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= datas.size()) return nullptr;
    return &datas[static_cast<size_t>(index)];
}

// A linear scan with an exact, case-sensitive comparison.
const ShopTicketItemData*
ShopTicketConfigAsset::GetShopTicketItemData(std::string_view packageId) const {
    for (const ShopTicketItemData& item : datas)
        if (item.packageId == packageId) return &item;
    return nullptr;
}

engine::Result<std::shared_ptr<ShopTicketConfigAsset>>
ShopTicketConfigAsset::Load(std::string_view relativePath) {
    auto text = ConfigReader::ReadAsset(relativePath);
    if (!text) return text.problem();
    return FromJson(*text, relativePath);
}

// The file name serves only to label problems, so text from any source can be parsed here.
engine::Result<std::shared_ptr<ShopTicketConfigAsset>>
ShopTicketConfigAsset::FromJson(std::string_view text, std::string_view fileName) {
    const Reader reader(fileName);
    return reader.Run<std::shared_ptr<ShopTicketConfigAsset>>([&] { return reader.Read(text); });
}
