/*
 * Checks the catalogue layer without a window: the number reader and field checks that guard
 * dialog input, and CatalogueStore's reads, writes, cascading deletes and group price changes
 * against the main database. Each test gets a fresh data folder from init. It seeds rows through
 * the shared helpers or raw SQL, then drives a new CatalogueStore and compares its answers with
 * direct row counts. Failure cases close the connection or add temporary triggers that abort a
 * statement, then check that the store returns nothing, sets lastError and leaves every table
 * count as it was.
 */
#include "helpers.h"

#include "catalogue/numbers.h"

using namespace Qt::StringLiterals;
using namespace catalogue;
using namespace cattest;

// Registers ItemKind with the meta-type system so QTest::addColumn and QFETCH can carry it as a
// data column.
Q_DECLARE_METATYPE(catalogue::ItemKind)

class TstCatalogueStore : public QObject
{
    Q_OBJECT
private slots:
    // Builds a fresh data folder before every test function, so no test sees rows written by
    // another.
    void init();
    void cleanup() { m_fx.reset(); }

    void catalogueNumbers_data();
    void catalogueNumbers();
    void fieldChecksStopAtTheFirstBadBox_data();
    void fieldChecksStopAtTheFirstBadBox();
    void itemValuesKeepTextsAsTyped();

    void rowsComeBackInTableOrderAndGeneralForm();
    void rowTextsRefillTheEditDialog();
    void numbersFollowTheLargest();
    void failedNumberingInsertsNothing();
    void quotesRoundTrip();
    void makerKindNeverChanges();
    void vanishedRecordsAreReported();
    void closedDatabaseFailsCleanly();

    void deleteMakerTakesEverythingUnderIt_data();
    void deleteMakerTakesEverythingUnderIt();
    void deleteSeriesTakesItsProfiles();
    void failedCascadeDeletesNothing_data();
    void failedCascadeDeletesNothing();

    void setPricesSetsTheWholeGroup_data();
    void setPricesSetsTheWholeGroup();

private:
    // Raw statements and row counts go through the same main connection the store uses, so seeded
    // rows and triggers are seen by it; closing that connection is also what makes the store fail
    // in closedDatabaseFailsCleanly.
    QSqlDatabase db() const { return app::mainDb(); }
    std::unique_ptr<testfixture::DataFolder> m_fx;
};

void TstCatalogueStore::init()
{
    m_fx = std::make_unique<testfixture::DataFolder>();
    // A failed setup fails the test here, before its body runs.
    QVERIFY(m_fx->setUp());
}

// Each row gives a text, whether it must read as a number, and the value expected when it does.
// Digits with at most one point pass, even with nothing on one side of the point, and blanks
// around them are ignored. Signs, words, full-width digits and exponents are refused, except the
// two exponent rows marked as a list shows them. A string of 400 nines is refused because its
// value would not be finite.
void TstCatalogueStore::catalogueNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << u"6000"_s << true << 6000.0;
    QTest::newRow("decimal") << u"0.85"_s << true << 0.85;
    QTest::newRow("leading point") << u".5"_s << true << 0.5;
    QTest::newRow("trailing point") << u"12."_s << true << 12.0;
    QTest::newRow("blanks around") << u" 12 "_s << true << 12.0;
    QTest::newRow("two points") << u"1.2.3"_s << false << 0.0;
    QTest::newRow("lone point") << u"."_s << false << 0.0;
    QTest::newRow("empty") << QString() << false << 0.0;
    QTest::newRow("blank") << u"  "_s << false << 0.0;
    QTest::newRow("word") << u"abc"_s << false << 0.0;
    QTest::newRow("number then word") << u"12abc"_s << false << 0.0;
    QTest::newRow("pasted sentence") << u"价格 6000 元"_s << false << 0.0;
    QTest::newRow("sign") << u"-5"_s << false << 0.0;
    QTest::newRow("exponent") << u"1E3"_s << false << 0.0;
    // What a list shows of a number stored from the boxes comes back into the edit dialog.
    QTest::newRow("large, as a list shows it") << u"1E+15"_s << true << 1e15;
    QTest::newRow("small, as a list shows it") << u"1E-06"_s << true << 1e-6;
    // A sign is refused even in the exponent shape a list uses.
    QTest::newRow("negative, as a list shows it") << u"-1E-06"_s << false << 0.0;
    QTest::newRow("exponent not as a list shows it") << u"1E+03"_s << false << 0.0;
    QTest::newRow("full-width digits") << u"１２"_s << false << 0.0;
    QTest::newRow("too large to be finite") << QString(400, u'9') << false << 0.0;
}

// Both entry points must agree: isCatalogueNumber gives the yes or no, and catalogueNumber gives
// an optional value that is present exactly when the text passes.
void TstCatalogueStore::catalogueNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    QCOMPARE(isCatalogueNumber(text), ok);
    const auto read = catalogueNumber(text);
    QCOMPARE(read.has_value(), ok);
    // A refused text yields no value, so the number is compared only when the text passes.
    if (ok)
        QCOMPARE(*read, value);
}

// index is the first failing box counting from 0, or -1 when all pass. Boxes are checked left to
// right and the first fault wins, whatever its kind: in the second row box 0 is empty and box 2 is
// not a number, giving 0 and Empty; in the third the bad number at 2 beats the empty box at 3.
// Boxes that are not numeric, such as a panel's name and colour or a fitting's 规格, accept any text
// but may still not be empty.
void TstCatalogueStore::fieldChecksStopAtTheFirstBadBox_data()
{
    QTest::addColumn<ItemKind>("kind");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("problem");
    // FieldProblem values travel as ints, so only ItemKind needs a meta-type declaration.
    const int none = int(FieldProblem::None), empty = int(FieldProblem::Empty), nan = int(FieldProblem::NotANumber);
    QTest::newRow("profile complete") << ItemKind::Profile
                                      << QStringList{u"框"_s, u"X"_s, u"6000"_s, u"2"_s, u"-"_s, u"1.2"_s, u"9000"_s} << -1
                                      << none;
    QTest::newRow("first box empty before a bad number")
        << ItemKind::Profile << QStringList{QString(), u"X"_s, u"abc"_s, u"2"_s, u"-"_s, u"1"_s, u"1"_s} << 0 << empty;
    QTest::newRow("bad number before a later empty box")
        << ItemKind::Profile << QStringList{u"框"_s, u"X"_s, u"1.2.3"_s, QString(), u"-"_s, u"1"_s, u"1"_s} << 2 << nan;
    QTest::newRow("empty number box")
        << ItemKind::Profile << QStringList{u"框"_s, u"X"_s, u"6000"_s, QString(), u"-"_s, u"1"_s, u"1"_s} << 3 << empty;
    QTest::newRow("lone point in density")
        << ItemKind::Steel << QStringList{u"钢"_s, u"G"_s, u"6000"_s, u"2"_s, u"-"_s, u"."_s, u"1"_s} << 5 << nan;
    QTest::newRow("letters in a text box pass")
        << ItemKind::Panel << QStringList{u"abc"_s, u"2000"_s, u"2000"_s, u"5"_s, u"xyz"_s, u"45"_s} << -1 << none;
    QTest::newRow("panel price pasted text")
        << ItemKind::Panel << QStringList{u"玻"_s, u"2000"_s, u"2000"_s, u"5"_s, u"白"_s, u"四十"_s} << 5 << nan;
    QTest::newRow("fitting unit empty")
        << ItemKind::Fitting << QStringList{u"铰链"_s, u"P"_s, QString(), u"3"_s} << 2 << empty;
    QTest::newRow("a fitting's 规格 may look like anything")
        << ItemKind::Fitting << QStringList{u"铰链"_s, u"1.2.3"_s, u"只"_s, u"3"_s} << -1 << none;
}

void TstCatalogueStore::fieldChecksStopAtTheFirstBadBox()
{
    QFETCH(ItemKind, kind);
    QFETCH(QStringList, texts);
    QFETCH(int, index);
    QFETCH(int, problem);
    // checkFields works on the raw texts and the kind's numeric-field list. itemValues must report
    // the same first failing index through its out parameter and return values only when no box
    // failed.
    const FieldCheck check = checkFields(texts, numericFields(kind));
    QCOMPARE(check.index, index);
    QCOMPARE(int(check.problem), problem);
    FieldCheck viaValues;
    QCOMPARE(itemValues(kind, texts, &viaValues).has_value(), index < 0);
    QCOMPARE(viaValues.index, index);
}

void TstCatalogueStore::itemValuesKeepTextsAsTyped()
{
    // Text boxes keep blanks and quotes exactly as typed, while number boxes become doubles:
    // "6000.0" gives 6000.0, " 2 " gives 2.0 and ".85" gives 0.85.
    const auto values = itemValues(ItemKind::Profile,
                                   {u" 框 '60' "_s, u"X60"_s, u"6000.0"_s, u" 2 "_s, u"-"_s, u".85"_s, u"9000"_s});
    QVERIFY(values);
    QCOMPARE(*values, (QVariantList{u" 框 '60' "_s, u"X60"_s, 6000.0, 2.0, u"-"_s, 0.85, 9000.0}));
    // A wrong number of texts is refused rather than written short.
    QVERIFY(!itemValues(ItemKind::Fitting, {u"a"_s, u"b"_s, u"c"_s}));
}

// Series B is added before A, and seriesOf must return them in that insertion order. Then two
// items are added for each kind, 乙 first, and items must return 乙 first too. itemRowTexts lays a
// row out as the fields followed by the owner number and the item's own number, so it holds
// idColumn + 1 texts.
void TstCatalogueStore::rowsComeBackInTableOrderAndGeneralForm()
{
    const qint64 maker = addMaker(u"型材厂"_s, 1);
    const qint64 b = addSeries(maker, u"B系列"_s);
    const qint64 a = addSeries(maker, u"A系列"_s);
    CatalogueStore store;
    const auto series = store.seriesOf(maker);
    QVERIFY(series);
    QCOMPARE(series->size(), 2);
    QCOMPARE(series->at(0).id, b); // table order, not by name
    QCOMPARE(series->at(1).id, a);

    for (const ItemKind kind : allItemKinds()) {
        // Maker kinds count from 1 and sit one above the matching ItemKind, so int(kind) + 1 is
        // the maker kind that owns items of this kind. Profiles instead hang under series b.
        const qint64 owner = kind == ItemKind::Profile ? b : addMaker(u"厂"_s, int(kind) + 1);
        const qint64 second = addItem(kind, owner, u"乙"_s);
        addItem(kind, owner, u"甲"_s);
        const auto items = store.items(kind, owner);
        QVERIFY(items);
        QCOMPARE(items->size(), 2);
        QCOMPARE(items->first().id, second);
        const QStringList texts = itemRowTexts(items->first());
        QCOMPARE(texts.size(), itemKindInfo(kind).idColumn() + 1);
        QCOMPARE(texts.last(), QString::number(second));
        QCOMPARE(texts.at(texts.size() - 2), QString::number(owner));
        QCOMPARE(texts.first(), u"乙"_s);
    }
    // The helper's sample profile is shown in general form: a stored 6000 reads "6000", not
    // "6000.0", and 1.25 keeps its decimals.
    const auto profile = store.items(ItemKind::Profile, b)->first();
    QCOMPARE(itemRowTexts(profile).mid(0, 7),
             (QStringList{u"乙"_s, u"X60"_s, u"6000"_s, u"2"_s, u"白"_s, u"1.25"_s, u"9000"_s}));
}

// An edit dialog filled with a stored fitting's row passes its check unchanged, whatever form the row
// shows its price in.
void TstCatalogueStore::rowTextsRefillTheEditDialog()
{
    CatalogueStore store;
    // 1e15 and 1e-6 match the rows in catalogueNumbers_data marked as a list shows them; 12.5 is
    // an ordinary decimal.
    for (const QString &typed : {u"1000000000000000"_s, u"0.000001"_s, u"12.5"_s}) {
        const auto values = itemValues(ItemKind::Fitting, {u"螺钉"_s, u"M4"_s, u"只"_s, typed});
        QVERIFY(values);
        const auto id = store.addItem(ItemKind::Fitting, 1, *values);
        QVERIFY(id);
        // itemFieldTexts turns the stored values back into the texts a dialog is filled with; for
        // a fitting the price is the last of its four boxes.
        const QStringList shown = itemFieldTexts(store.item(ItemKind::Fitting, *id)->values);
        FieldCheck check;
        const auto again = itemValues(ItemKind::Fitting, shown, &check);
        QVERIFY2(again, qPrintable(shown.last()));
        // Compared as doubles: the text may change form on the way round, but the number may not.
        QCOMPARE(again->last().toDouble(), values->last().toDouble());
    }
}

// After a maker numbered 41 is written directly, the next maker gets 42, so new numbers follow the
// largest present rather than the row count, which is 1. Steel items are numbered on their own and
// start at 1 in an empty table.
void TstCatalogueStore::numbersFollowTheLargest()
{
    QVERIFY(testfixture::exec(db(), u"INSERT INTO \"材料厂家\" (\"编号\", \"厂家名称\", \"厂家类别\") VALUES (41, 'x', 2)"_s));
    QCOMPARE(addMaker(u"新"_s, 2), 42);
    QCOMPARE(addItem(ItemKind::Steel, 42, u"钢"_s), 1);
    QCOMPARE(addItem(ItemKind::Steel, 42, u"钢"_s), 2);
}

void TstCatalogueStore::failedNumberingInsertsNothing()
{
    // The largest number a maker can have: no next one.
    QVERIFY(testfixture::exec(db(),
                              u"INSERT INTO \"材料厂家\" (\"编号\", \"厂家名称\", \"厂家类别\") VALUES (2147483647, 'x', 1)"_s));
    CatalogueStore store;
    // The next number would be 2147483648, beyond the 32-bit int range, so addMaker must fail and
    // set lastError, leaving the seeded row as the only one.
    QVERIFY(!store.addMaker({0, u"新"_s, u"-"_s, u"-"_s, u"-"_s, 1}));
    QVERIFY(!store.lastError().isEmpty());
    QCOMPARE(testfixture::rowCount(db(), u"材料厂家"_s), 1);
}

void TstCatalogueStore::quotesRoundTrip()
{
    // The text mixes single and double quotes with comment and statement separators. Every field
    // must come back verbatim, and the profile table must still hold exactly one row.
    const QString odd = u"O'Neil's \"塑钢\" -- ; DROP TABLE 型材; '"_s;
    CatalogueStore store;
    const auto maker = store.addMaker({0, odd, odd, odd, odd, 1});
    QVERIFY(maker);
    const auto series = store.addSeries(*maker, odd);
    QVERIFY(series);
    const auto item = store.addItem(ItemKind::Profile, *series, {odd, odd, 1.0, 2.0, odd, 3.0, 4.0});
    QVERIFY(item);
    QCOMPARE(store.maker(*maker)->name, odd);
    QCOMPARE(store.maker(*maker)->fax, odd);
    QCOMPARE(store.series(*series)->name, odd);
    QCOMPARE(store.item(ItemKind::Profile, *item)->values.at(4).toString(), odd);
    // One more quote on the rename shows that updates keep the text as well as inserts do.
    QVERIFY(store.renameSeries(*series, odd + u"'"_s));
    QCOMPARE(store.series(*series)->name, odd + u"'"_s);
    QCOMPARE(testfixture::rowCount(db(), u"型材"_s), 1);
}

void TstCatalogueStore::makerKindNeverChanges()
{
    const qint64 id = addMaker(u"钢厂"_s, 2);
    CatalogueStore store;
    // updateMaker is handed kind 4, yet the stored kind must stay 2 while the four text fields
    // change.
    QVERIFY(store.updateMaker({id, u"新名"_s, u"电话"_s, u"地址"_s, u"传真"_s, 4}));
    const auto m = store.maker(id);
    QCOMPARE(m->name, u"新名"_s);
    QCOMPARE(m->phone, u"电话"_s);
    QCOMPARE(m->address, u"地址"_s);
    QCOMPARE(m->fax, u"传真"_s);
    QCOMPARE(m->kind, 2);
}

void TstCatalogueStore::vanishedRecordsAreReported()
{
    CatalogueStore store;
    // 99 names no record: each lookup returns empty and each update returns false, with lastError
    // set. Updating a missing fitting must not insert one.
    QVERIFY(!store.maker(99));
    QVERIFY(!store.lastError().isEmpty());
    QVERIFY(!store.series(99));
    QVERIFY(!store.item(ItemKind::Panel, 99));
    QVERIFY(!store.updateMaker({99, u"a"_s, u"b"_s, u"c"_s, u"d"_s, 1}));
    QVERIFY(!store.renameSeries(99, u"a"_s));
    QVERIFY(!store.updateItem(ItemKind::Fitting, 99, sampleValues(ItemKind::Fitting, u"a"_s)));
    QCOMPARE(testfixture::rowCount(db(), u"配件"_s), 0);
}

void TstCatalogueStore::closedDatabaseFailsCleanly()
{
    // Closing the main connection before the store is built makes isOpen false. Every call then
    // fails and records an error instead of touching the database.
    platform::closeConnection(app::kMainConn);
    CatalogueStore store;
    QVERIFY(!store.isOpen());
    QVERIFY(!store.makers());
    QVERIFY(!store.addMaker({0, u"a"_s, u"-"_s, u"-"_s, u"-"_s, 1}));
    QVERIFY(!store.deleteMaker(1, 1));
    QVERIFY(!store.setPrices(ItemKind::Profile, 1, 1.0));
    QVERIFY(!store.lastError().isEmpty());
}

void TstCatalogueStore::deleteMakerTakesEverythingUnderIt_data()
{
    // The maker kind, 1 for profiles through 4 for fittings.
    QTest::addColumn<int>("kind");
    QTest::newRow("profile maker") << 1;
    QTest::newRow("steel maker") << 2;
    QTest::newRow("panel maker") << 3;
    QTest::newRow("fitting maker") << 4;
}

void TstCatalogueStore::deleteMakerTakesEverythingUnderIt()
{
    QFETCH(int, kind);
    // Two makers of the kind, each with children; only the first goes.
    QList<qint64> makers;
    // Each profile maker gets two series of two profiles each, and every other maker gets two
    // items directly. Deleting the first maker must leave the second maker's set whole: 4 profiles
    // in 2 series, or 2 items.
    for (int m = 0; m < 2; ++m) {
        const qint64 maker = addMaker(u"厂%1"_s.arg(m), kind);
        makers << maker;
        if (kind == 1) {
            for (int s = 0; s < 2; ++s) {
                const qint64 series = addSeries(maker, u"系列"_s);
                addItem(ItemKind::Profile, series, u"型材"_s);
                addItem(ItemKind::Profile, series, u"型材"_s);
            }
        } else {
            addItem(ItemKind(kind - 1), maker, u"料"_s);
            addItem(ItemKind(kind - 1), maker, u"料"_s);
        }
    }
    // The table whose row count should halve.
    const QString table = itemKindInfo(kind == 1 ? ItemKind::Profile : ItemKind(kind - 1)).table;
    CatalogueStore store;
    QVERIFY2(store.deleteMaker(makers[0], kind), qPrintable(store.lastError()));
    QVERIFY(!store.maker(makers[0]));
    QVERIFY(store.maker(makers[1]));
    QCOMPARE(testfixture::rowCount(db(), u"材料厂家"_s), 1);
    QCOMPARE(testfixture::rowCount(db(), table), kind == 1 ? 4 : 2);
    if (kind == 1) {
        QCOMPARE(testfixture::rowCount(db(), u"型材系列"_s), 2);
        QCOMPARE(store.seriesOf(makers[1])->size(), 2);
        QCOMPARE(store.seriesOf(makers[0])->size(), 0);
    } else {
        QCOMPARE(store.items(ItemKind(kind - 1), makers[1])->size(), 2);
    }
}

void TstCatalogueStore::deleteSeriesTakesItsProfiles()
{
    const qint64 maker = addMaker(u"型材厂"_s, 1);
    const qint64 gone = addSeries(maker, u"去"_s);
    const qint64 kept = addSeries(maker, u"留"_s);
    addItem(ItemKind::Profile, gone, u"a"_s);
    addItem(ItemKind::Profile, gone, u"b"_s);
    addItem(ItemKind::Profile, kept, u"c"_s);
    CatalogueStore store;
    QVERIFY(store.deleteSeries(gone));
    QCOMPARE(store.items(ItemKind::Profile, gone)->size(), 0);
    QCOMPARE(store.items(ItemKind::Profile, kept)->size(), 1);
    QVERIFY(!store.series(gone));
    QVERIFY(store.maker(maker));
}

void TstCatalogueStore::failedCascadeDeletesNothing_data()
{
    QTest::addColumn<int>("kind"); // 1-4 a maker, 5 a series
    QTest::addColumn<QString>("refusingTable");
    // The last statement of each cascade fails, after the children were already deleted.
    QTest::newRow("profile maker, maker row refused") << 1 << u"材料厂家"_s;
    QTest::newRow("profile maker, series refused") << 1 << u"型材系列"_s;
    QTest::newRow("steel maker") << 2 << u"材料厂家"_s;
    QTest::newRow("panel maker") << 3 << u"材料厂家"_s;
    QTest::newRow("fitting maker") << 4 << u"材料厂家"_s;
    QTest::newRow("series") << 5 << u"型材系列"_s;
}

void TstCatalogueStore::failedCascadeDeletesNothing()
{
    QFETCH(int, kind);
    QFETCH(QString, refusingTable);
    // Case 5 deletes a series, which still needs a profile maker, hence kind 1.
    const qint64 maker = addMaker(u"厂"_s, kind == 5 ? 1 : kind);
    qint64 series = 0;
    if (kind == 1 || kind == 5) {
        series = addSeries(maker, u"系列"_s);
        addItem(ItemKind::Profile, series, u"a"_s);
        // A second series with its own profile gives the cascade more than one child to remove.
        addItem(ItemKind::Profile, addSeries(maker, u"系列2"_s), u"b"_s);
    } else {
        addItem(ItemKind(kind - 1), maker, u"a"_s);
    }
    // Counts all six tables, so a partly undone cascade shows up as a changed count anywhere.
    const auto counts = [this] {
        QList<int> c;
        for (const QString &t : {u"材料厂家"_s, u"型材系列"_s, u"型材"_s, u"型钢"_s, u"玻璃"_s, u"配件"_s})
            c << testfixture::rowCount(db(), t);
        return c;
    };
    const QList<int> before = counts();
    // RAISE(ABORT) fails the delete with the message 'refused', which lastError must carry;
    // platform::ident quotes the table name for the statement.
    QVERIFY(testfixture::exec(db(), u"CREATE TEMP TRIGGER refuse BEFORE DELETE ON "_s + platform::ident(refusingTable)
                                        + u" BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    CatalogueStore store;
    QVERIFY(!(kind == 5 ? store.deleteSeries(series) : store.deleteMaker(maker, kind)));
    QVERIFY(store.lastError().contains(u"refused"_s));
    // Equal counts mean the children removed before the refused statement are back.
    QCOMPARE(counts(), before);
    // Nothing is left open: the next change commits normally.
    QVERIFY(testfixture::exec(db(), u"DROP TRIGGER refuse"_s));
    // The same delete, retried without the trigger, must succeed. A series delete leaves its
    // maker, so one maker row remains; a maker delete leaves none.
    QVERIFY(kind == 5 ? store.deleteSeries(series) : store.deleteMaker(maker, kind));
    QCOMPARE(testfixture::rowCount(db(), u"材料厂家"_s), kind == 5 ? 1 : 0);
}

void TstCatalogueStore::setPricesSetsTheWholeGroup_data()
{
    QTest::addColumn<ItemKind>("kind");
    QTest::newRow("profiles of a series") << ItemKind::Profile;
    QTest::newRow("steel of a maker") << ItemKind::Steel;
    QTest::newRow("panels of a maker") << ItemKind::Panel;
    QTest::newRow("fittings of a maker") << ItemKind::Fitting;
}

void TstCatalogueStore::setPricesSetsTheWholeGroup()
{
    QFETCH(ItemKind, kind);
    // Builds one price group: a series under a new profile maker for profiles, otherwise a maker
    // of the matching kind. Two groups are built so the change can be shown to stay inside one.
    const auto owner = [kind] {
        const qint64 maker = addMaker(u"厂"_s, int(kind) + 1);
        return kind == ItemKind::Profile ? addSeries(maker, u"系列"_s) : maker;
    };
    const qint64 group = owner();
    const qint64 other = owner();
    addItem(kind, group, u"a"_s);
    addItem(kind, group, u"b"_s);
    addItem(kind, other, u"c"_s);
    const int price = itemKindInfo(kind).priceField;
    // The price the helper writes into every sample item, which the other group must keep.
    const double otherPrice = sampleValues(kind, {}).at(price).toDouble();
    CatalogueStore store;
    QVERIFY(store.setPrices(kind, group, 10000));
    const auto items = store.items(kind, group);
    QVERIFY(items);
    for (const Item &item : *items)
        QCOMPARE(item.values.at(price).toDouble(), 10000.0);
    QCOMPARE(store.items(kind, other)->first().values.at(price).toDouble(), otherPrice);
    // The other fields stay.
    QCOMPARE(store.items(kind, group)->first().values.at(0).toString(), u"a"_s);
}

// Expands to a main that creates the application object and runs every private slot as a test.
QTEST_MAIN(TstCatalogueStore)
#include "tst_catalogue_store.moc"
