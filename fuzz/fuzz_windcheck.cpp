// The two wind checks as their windows run them at OK, every box as typed or pasted. The first line
// picks the list items: whole numbers in the order of Choice, a position that is no item standing
// for a typed text. Each further line is one box, in the order the checks below take them (the
// one-window check's ten, the load step's six, the glass step's eight); a box without a line keeps
// the window's first text. An accepted check has read every box that must be above 0 as above 0 and
// computed finite numbers; a refused one says why and leaves the chain's state as it was.
#include "fuzzsupport.h"

#include "platform/numtext.h"
#include "windcheck/coefficients.h"
#include "windcheck/fullcheck.h"
#include "windcheck/fullreport.h"
#include "windcheck/simplecheck.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

using namespace windcheck;
using namespace Qt::StringLiterals;

namespace {

enum Choice { WindowType, Terrain, BuildingKind, Height, GlassType, FullBuildingKind, FullTerrain, FullHeight,
              Variety, BendingRatio, kChoices };
constexpr int kChoiceDefaults[kChoices] = {0, 0, 0, 0, 0, 0, 2, 3, 0, 1};

constexpr int kSimpleBoxes = 10;
constexpr int kBasicBoxes = 6;

struct Boxes
{
    QStringList lines;
    qsizetype next = 1;
    // The next line, or the window's first text when the input has no more lines.
    QString take(const QString &first) { return next < lines.size() ? lines[next++] : (++next, first); }
};

// The list text of a picked position: the item, or a typed text that is none of them.
QString itemText(const QStringList &items, int position) { return items.value(position, u"手输"_s); }

// A box the computation reads as a single that must be above 0.
bool readAbove0(const QString &text) { return platform::isNumeric(text) && float(platform::val(text)) > 0; }

// The glass sizes of the simple check are read as whole numbers.
bool wholeAbove0(const QString &text)
{
    if (!platform::isNumeric(text))
        return false;
    const std::optional<qint64> r = platform::roundHalfEven(double(float(platform::val(text))), -32768, 32767);
    return r && *r > 0;
}

bool allFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameState(const FYState &a, const FYState &b)
{
    return a.FYReport == b.FYReport && a.FYGCMC == b.FYGCMC && a.FYCity == b.FYCity && a.FYBuildType == b.FYBuildType
        && a.FYTerrain == b.FYTerrain && a.FYHeight == b.FYHeight && sameBits(a.FYW0, b.FYW0)
        && sameBits(a.FYUz, b.FYUz) && sameBits(a.FYBgz, b.FYBgz) && sameBits(a.FYUs, b.FYUs)
        && sameBits(a.FYWk, b.FYWk) && sameBits(a.FYDesignRate, b.FYDesignRate) && a.FYMinTemp == b.FYMinTemp
        && a.FYMaxTemp == b.FYMaxTemp && a.printFontSize == b.printFontSize;
}

void simpleCheck(const int *choice, Boxes &boxes)
{
    SimpleWindInput in;
    in.projectName = u"工程"_s;
    in.windowType = choice[WindowType];
    in.windowTypeText = itemText(windowTypeItems(), in.windowType);
    in.terrain = choice[Terrain];
    in.terrainText = itemText(terrainItems(), in.terrain);
    in.buildingKind = choice[BuildingKind];
    in.buildingKindText = itemText(buildingKindItems(), in.buildingKind);
    in.height = choice[Height];
    in.heightText = itemText(heightItems(), in.height);
    in.glassType = choice[GlassType];
    in.glassTypeText = itemText(glassTypeItems(), in.glassType);
    in.transomEnabled = transomEnabledFor(in.windowType);
    in.basicPressure = boxes.take(u"0.8"_s);
    in.shapeCoefficient = boxes.take(shapeCoefficientItems().first());
    in.glassThickness = boxes.take(u"5"_s);
    in.glassWidth = boxes.take({});
    in.glassHeight = boxes.take({});
    in.sashWidth = boxes.take({});
    in.sashHeight = boxes.take({});
    in.transomWidth = boxes.take({});
    in.transomHeight = boxes.take({});
    in.inertia = boxes.take(platform::generalSingle(GetSteelInertia(0, 0)));

    const SimpleWindReport r = MakeWindReport(in);
    if (!r.ok) {
        fuzz::require(!r.problem.message.isEmpty(), "a refused wind check says why");
        return;
    }
    for (const QString *box : {&in.basicPressure, &in.shapeCoefficient, &in.sashWidth, &in.sashHeight, &in.inertia})
        fuzz::require(readAbove0(*box), "an accepted wind check read every load, factor and size above 0");
    for (const QString *box : {&in.glassThickness, &in.glassWidth, &in.glassHeight})
        fuzz::require(wholeAbove0(*box), "an accepted wind check read every glass size above 0");
    if (in.transomEnabled)
        fuzz::require(readAbove0(in.transomWidth) && readAbove0(in.transomHeight),
                      "an accepted wind check read the transom sizes above 0");
    const SimpleWindValues &v = r.values;
    fuzz::require(allFinite({v.bgz, v.uz, v.wk, v.a, v.amax, v.glassArea, v.fmax, v.allowedDeflection}),
                  "an accepted wind check computes finite values");
    fuzz::require(v.wk > 0 && v.amax > 0 && v.glassArea > 0 && v.allowedDeflection > 0,
                  "an accepted wind check has a load, areas and an allowed deflection above 0");
    fuzz::require(r.text.size() > kTitleLength, "an accepted wind check writes its report");
}

// The load step; true when it was accepted and the glass step may follow.
bool basicStep(const int *choice, Boxes &boxes, FYState &state)
{
    BasicLoadInput in = defaultBasicLoadInput(u"北京"_s);
    in.project = u"工程"_s;
    in.buildingKind = choice[FullBuildingKind];
    in.buildingKindText = itemText(fullBuildingItems(), in.buildingKind);
    in.terrain = choice[FullTerrain];
    in.terrainText = itemText(fullTerrainItems(), in.terrain);
    in.height = choice[FullHeight];
    in.heightText = itemText(fullHeightItems(), in.height);
    in.basicPressure = boxes.take(in.basicPressure);
    in.lowestTemperature = boxes.take(in.lowestTemperature);
    in.highestTemperature = boxes.take(in.highestTemperature);
    in.gustFactor = boxes.take(in.gustFactor);
    in.shapeCoefficient = boxes.take(in.shapeCoefficient);
    in.designFactor = boxes.take(in.designFactor);

    const FYState before = state;
    if (const std::optional<StepProblem> problem = RunBasicLoadStep(in, state)) {
        fuzz::require(!problem->message.isEmpty(), "a refused load step says why");
        fuzz::require(sameState(state, before), "a refused load step leaves the state as it was");
        return false;
    }
    for (const QString *box : {&in.basicPressure, &in.gustFactor, &in.shapeCoefficient, &in.designFactor})
        fuzz::require(float(platform::val(*box)) > 0, "an accepted load step read every load and factor above 0");
    fuzz::require(allFinite({state.FYW0, state.FYUz, state.FYBgz, state.FYUs, state.FYWk, state.FYDesignRate,
                             designLoad(state.FYDesignRate, state.FYWk)}),
                  "an accepted load step stores finite loads");
    // One that comes out 0 (each factor above 0, the product below the smallest single) is the glass
    // step's to refuse.
    fuzz::require(state.FYWk >= 0, "an accepted load step stores a wind load not below 0");
    return true;
}

void glassStep(const int *choice, Boxes &boxes, FYState &state)
{
    GlassCheckInput in;
    in.variety = choice[Variety];
    in.varietyText = itemText(glassVarietyItems(), in.variety);
    in.bendingRatio = choice[BendingRatio];
    in.openingWidth = boxes.take(in.openingWidth);
    in.openingHeight = boxes.take(in.openingHeight);
    in.steelThickness = boxes.take(in.steelThickness);
    in.glassThickness = boxes.take(in.glassThickness);
    in.glassWidth = boxes.take(in.glassWidth);
    in.glassLength = boxes.take(in.glassLength);
    in.edgeDistance = boxes.take(in.edgeDistance);
    in.screwDiameter = boxes.take(in.screwDiameter);

    // The ratio box follows the typed glass sizes.
    if (const std::optional<QString> ratio = sideRatioText(in.glassWidth, in.glassLength)) {
        fuzz::require(platform::isNumeric(*ratio), "a side ratio is a number");
        if (float(platform::val(in.glassWidth)) > 0 && float(platform::val(in.glassLength)) > 0)
            fuzz::require(platform::val(*ratio) >= 0 && platform::val(*ratio) <= 1,
                          "the side ratio of a glass is from 0 to 1");
    }

    const FYState before = state;
    const GlassCheckOutcome out = RunGlassCheck(in, state.FYWk, state);
    if (out.problem) {
        fuzz::require(!out.problem->message.isEmpty(), "a refused glass check says why");
        fuzz::require(sameState(state, before), "a refused glass check leaves the state as it was");
        return;
    }
    for (const QString *box : {&in.openingWidth, &in.openingHeight, &in.steelThickness, &in.glassThickness,
                               &in.glassWidth, &in.glassLength, &in.screwDiameter})
        fuzz::require(float(platform::val(*box)) > 0, "an accepted glass check read every size above 0");
    const GlassCheckValues &v = out.values;
    fuzz::require(allFinite({v.a, v.t, v.amax, v.area, v.w, v.shortSide, v.longSide, v.q1, v.sw, v.fb, v.c, v.st,
                             v.d, v.u, v.wh, v.n, v.nb, v.nh}),
                  "an accepted glass check computes finite values");
    for (const MemberValues *m : {&v.transom, &v.mullion})
        fuzz::require(allFinite({m->load, m->moment, m->shear, m->bendingStress, m->shearStress}),
                      "an accepted glass check computes finite member values");
    fuzz::require(!fullReportText(state).isEmpty(), "an accepted glass check writes its report");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::application();
    Boxes boxes{fuzz::lines(data, size)};
    int choice[kChoices];
    const QStringList picked = boxes.lines.first().split(u' ', Qt::SkipEmptyParts);
    for (int i = 0; i < kChoices; ++i) {
        bool ok = false;
        const int v = picked.value(i).toInt(&ok);
        choice[i] = ok ? v : kChoiceDefaults[i];
    }
    simpleCheck(choice, boxes);
    boxes.next = 1 + kSimpleBoxes;
    FYState state;
    if (basicStep(choice, boxes, state)) {
        boxes.next = 1 + kSimpleBoxes + kBasicBoxes;
        glassStep(choice, boxes, state);
    }
    return 0;
}
