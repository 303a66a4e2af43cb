// The catalogue's number boxes: the boxes of an item's add and edit dialog (one a line from the
// second line, for the kind the first line names: 0 profiles, 1 steel, 2 panels, 3 fittings) and the
// price box (the line after them). A number the check passes is one finite number not below 0, the
// number every other reader takes from that text; the item is stored as read and reads back as
// stored; its row's texts refill the edit dialog, whose check passes them again; a price reaches
// every item of the owner.
#include "fuzzdata.h"

#include "catalogue/numbers.h"
#include "catalogue/store.h"
#include "platform/database.h"
#include "platform/numtext.h"

#include <cmath>

using namespace catalogue;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kOwner = 7;

void requireNumber(const QString &text)
{
    const std::optional<double> v = catalogueNumber(text);
    fuzz::require(v.has_value(), "a number box the check passed holds a number");
    fuzz::require(std::isfinite(*v) && *v >= 0, "a catalogue number is finite and not below 0");
    fuzz::require(platform::isNumeric(text) && platform::val(text) == *v,
                  "a catalogue number is the number every reader takes from the text");
}

// The stored item, read back as the list reads it.
Item storedItem(CatalogueStore &store, ItemKind kind, qint64 id)
{
    const std::optional<Item> item = store.item(kind, id);
    fuzz::require(item.has_value(), "a stored item reads back");
    return *item;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::openDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = fuzz::lines(data, size);
    const ItemKind kind = allItemKinds().at(lines.first().toInt() & 3);
    const QList<bool> numeric = numericFields(kind);
    const qsizetype boxes = numeric.size();
    const QStringList texts = lines.mid(1, boxes);
    const QString price = lines.value(boxes + 1);

    FieldCheck check;
    const std::optional<QVariantList> values = itemValues(kind, texts, &check);
    fuzz::require(values.has_value() == check.ok(), "the dialog's check and the values agree");
    const qsizetype passed = check.ok() ? texts.size() : check.index;
    for (qsizetype i = 0; i < passed; ++i) {
        fuzz::require(!texts[i].isEmpty(), "an empty box is refused");
        if (numeric[i])
            requireNumber(texts[i]);
    }
    if (!check.ok()) {
        const QString refused = texts.value(check.index);
        fuzz::require(refused.isEmpty() || (numeric.value(check.index) && !isCatalogueNumber(refused)),
                      "the box refused is empty or holds no number");
    }

    CatalogueStore store;
    qint64 id = 0;
    if (values) {
        for (qsizetype i = 0; i < boxes; ++i)
            fuzz::require(numeric[i] ? values->at(i) == QVariant(*catalogueNumber(texts[i]))
                                     : values->at(i) == QVariant(texts[i]),
                          "an item's values are its boxes as read");
        const std::optional<qint64> added = store.addItem(kind, kOwner, *values);
        fuzz::require(added.has_value(), "an item the dialog accepted is stored");
        id = *added;
        const Item item = storedItem(store, kind, id);
        for (qsizetype i = 0; i < boxes; ++i)
            fuzz::require(numeric[i] ? item.values.at(i) == values->at(i)
                                     : item.values.at(i) == QVariant(platform::wellFormedText(texts[i])),
                          "a stored item reads back as it was stored");

        // The edit dialog is filled with the row's texts; OK without a change stores what the row shows.
        const QStringList shown = itemFieldTexts(item.values);
        FieldCheck again;
        const std::optional<QVariantList> edited = itemValues(kind, shown, &again);
        fuzz::require(edited.has_value(), "the edit dialog takes a stored item's row as it stands");
        for (qsizetype i = 0; i < boxes; ++i)
            if (numeric[i])
                fuzz::require(edited->at(i).toDouble() == platform::generalValue(item.values.at(i).toDouble(), 15),
                              "an unchanged edit keeps the numbers the row shows");
        fuzz::require(store.updateItem(kind, id, *edited), "an edit the dialog accepted is stored");
    }

    if (const std::optional<double> p = catalogueNumber(price)) {
        fuzz::require(store.setPrices(kind, kOwner, *p), "a price the dialog accepted is stored");
        if (id != 0)
            fuzz::require(storedItem(store, kind, id).values.at(itemKindInfo(kind).priceField) == QVariant(*p),
                          "a price reaches every item of its owner");
    }
    if (id != 0)
        fuzz::require(store.deleteItem(kind, id), "an item is deleted");
    return 0;
}
