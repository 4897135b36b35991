// The VRML scene of a graph, byte for byte: the camera and material
// binding, the lights of the first surface's lighting choice (searched
// into nested theories, choice 3 when there is no surface), each surface's
// points, colours and two triangles a cell, and a point without a position
// written at the sheet's first placed point with its triangles closed up;
// another program reads every scene without a warning. The command asks
// for the file, writes nothing when cancelled and keeps the old file when
// interrupted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/filename.h"
#include "expr/theory.h"
#include "graphs/curves.h"
#include "graphs/graphrecords.h"
#include "graphs/surfaces.h"
#include "documentsupport/notebook_fixture.h"
#include "output/commands.h"
#include "output/graphexport.h"
#include "output/vrml.h"
#include "platform/events.h"
#include "base/breath.h"
#include "platform/ticks.h"
#include "support/ghostscript.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {
const std::string kHead =
    "#VRML V1.0 ascii\n\nSeparator {\n\n"
    "PerspectiveCamera { position 0 -80 40 orientation 1 0 0 1 focalDistance 100 heightAngle 1 }\n"
    "MaterialBinding { value PER_FACE }\n\n";
const std::string kTail = "\n\n}\n\n";
const std::string kFourWhite =
    "DirectionalLight { on TRUE intensity 0.7 color 1 1 1 direction 1 1 1 }\n"
    "DirectionalLight { on TRUE intensity 0.7 color 1 1 1 direction -1 -1 1 }\n"
    "DirectionalLight { on TRUE intensity 0.7 color 1 1 1 direction 1 -1 -1 }\n"
    "DirectionalLight { on TRUE intensity 0.7 color 1 1 1 direction -1 1 -1 }\n";

// A point of a sheet: its position in fixed point (4096 is 1) and colour.
struct Placed {
  SFixed x, y, z;
  uint8_t red = 0, green = 0, blue = 0;
};

class VRMLScenes : public ProgramStartTest {
 protected:
  void SetUp() override {
    ProgramStartTest::SetUp();
    notebook = newNotebook()->notebook;
  }
  void TearDown() override {
    oScriptInterruption(0);
    ProgramStartTest::TearDown();
  }

  Obj** addG3D(Obj** theory) {
    Obj** graph = NewG3D(Tree("(: (- 1) 1)"), Tree("(: (- 1) 1)"), Tree("(: (- 1) 1)"));
    AppendProp(graph, theory);
    return graph;
  }
  // A surface plot appended to the theory, its sheet of 2^resolution + 1
  // points a side given point by point, row after row (those not given
  // keep no position), and its lighting choice.
  static Obj** addSurface(Obj** theory, int32_t lighting, int32_t resolution = 0,
                          const std::vector<Placed>& points = {}) {
    Obj** plot = NewSurfacePlot(Tree("(m 1 3 x y 0)"), Tree("(= x (: (- 1) 1))"), Tree("(= y (: (- 1) 1))"),
                                Tree("1"), resolution);
    InsertObj(theory, (*theory)->count, plot);
    SurfacePlotOf(plot)->transpopup.value = lighting;
    sch** sheet = SurfacePlotOf(plot)->cache;
    for (size_t k = 0; k < points.size(); ++k) {
      Point3D* p = &(*sheet)->points[k];
      p->x = points[k].x;
      p->y = points[k].y;
      p->z = points[k].z;
      p->data.pdata.red = points[k].red;
      p->data.pdata.green = points[k].green;
      p->data.pdata.blue = points[k].blue;
    }
    return plot;
  }
  static Obj** addTheory(Obj** theory) {
    Obj** cases = NewTheory();
    InsertObj(theory, (*theory)->count, cases);
    return cases;
  }

  // The scene of the graph as written to a file, which another program
  // then reads without a warning.
  std::string sceneOf(Obj** graph) {
    const std::string path = home.at("scene.wrl");
    MakeVRMLFile(graph, named(path));
    std::string errors;
    EXPECT_TRUE(RunToolForErrors({"tovrmlx3d", path}, home.at("tovrmlx3d.log"), &errors));
    EXPECT_EQ(errors, "") << "tovrmlx3d reads the scene without a warning";
    return ReadFile(path);
  }
  static std::string surface(const std::string& points, const std::string& colours, const std::string& upper,
                             const std::string& lower) {
    return "Separator {\nCoordinate3 { point [\n" + points + "] }\n\nMaterial { diffuseColor [\n" + colours +
           "] }\n\nIndexedFaceSet {\ncoordIndex [\n" + upper + "\n" + lower + "]\n}\n}\n";
  }

  static oFilename named(const std::string& path) {
    oFilename f;
    EXPECT_TRUE(oFilenameFromPath(path, &f)) << path;
    return f;
  }
  // The names in the home's own folder.
  std::vector<std::string> namesAtHome() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The files of the home, in all its folders, whose names end so.
  int filesEndingIn(const std::string& ending) const {
    int n = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path()))
      n += entry.path().string().ends_with(ending);
    return n;
  }

  TempHome home;
  Notebook* notebook = nullptr;
};

// The corners of a 2 by 2 sheet: x and y -1 or 1 (-40 or 40 in the scene),
// rising in z; the first point orange.
const std::vector<Placed> kSquare = {{-4096, -4096, 0, 255, 128, 0},
                                     {4096, -4096, 2048},
                                     {-4096, 4096, 1024},
                                     {4096, 4096, -2048}};

// A 3 by 3 sheet: point k at x = k / 8 (5 k in the scene), its red 10 k.
std::vector<Placed> alongX() {
  std::vector<Placed> points;
  for (int k = 0; k < 9; ++k) points.push_back({static_cast<SFixed>(512 * k), 0, 0, static_cast<uint8_t>(10 * k)});
  return points;
}

TEST_F(VRMLScenes, ATwoByTwoSheetIsFourPointsOneColourAndTwoTriangles) {
  Obj** graph = addG3D(notebook->theory);
  addSurface(graph, 3, 0, kSquare);
  EXPECT_EQ(sceneOf(graph), kHead + kFourWhite +
                                surface("-40 -40 0,\n40 -40 20,\n-40 40 10,\n40 40 -20,\n", "1.00 0.50 0.00,\n",
                                        "0, 1, 3, -1,\n", "0, 3, 2, -1,\n") +
                                kTail);
}

TEST_F(VRMLScenes, EachCellIsTwoTrianglesInCellOrderWithTheColourOfItsFirstCorner) {
  const std::vector<Placed> points = alongX();
  Obj** graph = addG3D(notebook->theory);
  addSurface(graph, 3, 1, points);
  const std::string expected =
      surface("0 0 0,\n5 0 0,\n10 0 0,\n15 0 0,\n20 0 0,\n25 0 0,\n30 0 0,\n35 0 0,\n40 0 0,\n",
              "0.00 0.00 0.00,\n0.04 0.00 0.00,\n0.12 0.00 0.00,\n0.16 0.00 0.00,\n",
              "0, 1, 4, -1,\n1, 2, 5, -1,\n3, 4, 7, -1,\n4, 5, 8, -1,\n",
              "0, 4, 3, -1,\n1, 5, 4, -1,\n3, 7, 6, -1,\n4, 8, 7, -1,\n");
  EXPECT_EQ(sceneOf(graph), kHead + kFourWhite + expected + kTail);
}

TEST_F(VRMLScenes, AGraphWithoutSurfacesHasTheCameraTheBindingAndFourWhiteLights) {
  EXPECT_EQ(sceneOf(addG3D(notebook->theory)), kHead + kFourWhite + kTail);
}

TEST_F(VRMLScenes, EachLightingChoiceHasItsLights) {
  const struct {
    int32_t choice;
    std::string lights;
  } cases[] = {
      {0, ""},
      {1, kFourWhite},
      {2, kFourWhite},
      {3, kFourWhite},
      {4,
       "DirectionalLight { on TRUE intensity 1 color 1 1 1 direction 1 1 1 }\n"
       "DirectionalLight { on TRUE intensity 1 color 1 1 1 direction -1 -1 -1 }\n"},
      {5,
       "DirectionalLight { on TRUE intensity 0.5 color 1 0.4 0.4 direction 1 0 0 }\n"
       "DirectionalLight { on TRUE intensity 0.5 color 1 0.4 0.4 direction -1 0 0 }\n"
       "DirectionalLight { on TRUE intensity 0.5 color 0.4 1 0.4 direction 0 1 0 }\n"
       "DirectionalLight { on TRUE intensity 0.5 color 0.4 1 0.4 direction 0 -1 0 }\n"
       "DirectionalLight { on TRUE intensity 0.5 color 0.4 0.4 1 direction 0 0 1 }\n"
       "DirectionalLight { on TRUE intensity 0.5 color 0.4 0.4 1 direction 0 0 -1 }\n"},
      {6,
       "DirectionalLight { on TRUE intensity 0.8 color 0.1 1 0.1 direction 1 0 0 }\n"
       "DirectionalLight { on TRUE intensity 0.8 color 0.1 1 0.1 direction -1 0 0 }\n"
       "DirectionalLight { on TRUE intensity 0.8 color 1 0.1 0.1 direction 0 1 0 }\n"
       "DirectionalLight { on TRUE intensity 0.8 color 1 0.1 0.1 direction 0 -1 0 }\n"
       "DirectionalLight { on TRUE intensity 0.8 color 0.1 0.1 1 direction 0 0 1 }\n"
       "DirectionalLight { on TRUE intensity 0.8 color 0.1 0.1 1 direction 0 0 -1 }\n"},
      {7, ""},
  };
  const std::string square =
      surface("-40 -40 0,\n40 -40 20,\n-40 40 10,\n40 40 -20,\n", "1.00 0.50 0.00,\n", "0, 1, 3, -1,\n",
              "0, 3, 2, -1,\n");
  for (const auto& c : cases) {
    Obj** graph = addG3D(notebook->theory);
    addSurface(graph, c.choice, 0, kSquare);
    EXPECT_EQ(sceneOf(graph), kHead + c.lights + square + kTail) << "choice " << c.choice;
  }
}

TEST_F(VRMLScenes, TheFirstSurfaceFoundInNestedTheoriesChoosesTheLightsAndEverySurfaceIsWritten) {
  const std::string square =
      surface("-40 -40 0,\n40 -40 20,\n-40 40 10,\n40 40 -20,\n", "1.00 0.50 0.00,\n", "0, 1, 3, -1,\n",
              "0, 3, 2, -1,\n");
  const std::string twoLights =
      "DirectionalLight { on TRUE intensity 1 color 1 1 1 direction 1 1 1 }\n"
      "DirectionalLight { on TRUE intensity 1 color 1 1 1 direction -1 -1 -1 }\n";
  // A theory without a surface, then one whose inner theory holds a
  // surface lit by choice 4, then the graph's own surface of choice 0.
  Obj** graph = addG3D(notebook->theory);
  addTheory(graph);
  Obj** outer = addTheory(graph);
  addSurface(addTheory(outer), 4, 0, kSquare);
  addSurface(graph, 0, 0, kSquare);
  EXPECT_EQ(sceneOf(graph), kHead + twoLights + square + square + kTail);

  // Theories without a surface before the graph's own surface of choice 0:
  // no lights.
  Obj** unlit = addG3D(notebook->theory);
  addTheory(addTheory(unlit));
  addSurface(unlit, 0, 0, kSquare);
  EXPECT_EQ(sceneOf(unlit), kHead + square + kTail);
}

TEST_F(VRMLScenes, APointWithoutAPositionStandsAtTheFirstPlacedPointAndItsTrianglesCloseUp) {
  // A 3 by 3 sheet whose first point and centre have no position (the
  // centre only its z): the others at x = k / 8; colours kept in order.
  std::vector<Placed> points = alongX();
  points[0] = {kNoSFixed, kNoSFixed, kNoSFixed, 200};
  points[4].z = kNoSFixed;
  Obj** graph = addG3D(notebook->theory);
  addSurface(graph, 0, 1, points);
  const std::string expected =
      surface("5 0 0,\n5 0 0,\n10 0 0,\n15 0 0,\n5 0 0,\n25 0 0,\n30 0 0,\n35 0 0,\n40 0 0,\n",
              "0.78 0.00 0.00,\n0.04 0.00 0.00,\n0.12 0.00 0.00,\n0.16 0.00 0.00,\n",
              "1, 1, 1, -1,\n1, 2, 5, -1,\n3, 3, 3, -1,\n5, 5, 5, -1,\n",
              "3, 3, 3, -1,\n1, 1, 1, -1,\n3, 7, 6, -1,\n8, 8, 8, -1,\n");
  EXPECT_EQ(sceneOf(graph), kHead + expected + kTail);

  // A sheet without any placed point: every point at the origin, every
  // triangle point 0's.
  Obj** empty = addG3D(notebook->theory);
  addSurface(empty, 0, 0);
  EXPECT_EQ(sceneOf(empty), kHead +
                                surface("0 0 0,\n0 0 0,\n0 0 0,\n0 0 0,\n", "0.00 0.00 0.00,\n", "0, 0, 0, -1,\n",
                                        "0, 0, 0, -1,\n") +
                                kTail);
}

TEST_F(VRMLScenes, TheCommandWritesTheChosenFileAndNothingWhenCancelled) {
  Obj** graph = addG3D(notebook->theory);
  addSurface(graph, 3, 0, kSquare);
  const std::string path = home.at("Chosen.wrl");
  dialogs.scriptFile(std::nullopt);
  DoGenerateVRML();
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_TRUE(dialogs.fileRequests[0].save);
  EXPECT_TRUE(dialogs.fileRequests[0].proposed.ends_with("/Graph.wrl")) << dialogs.fileRequests[0].proposed;
  EXPECT_EQ(dialogs.fileRequests[0].prompt, "Save");
  EXPECT_EQ(filesEndingIn(".wrl"), 0) << "nothing written";

  dialogs.scriptFile(path);
  DoGenerateVRML();
  EXPECT_EQ(ReadFile(path), sceneOf(graph));
}

// A graph with no surface plot, a 2D graph of a curve or a 3D graph of
// axes only, has nothing a scene holds: the command refuses it with its
// message before a file is asked for.
TEST_F(VRMLScenes, TheCommandRefusesAGraphWithoutASurface) {
  for (const bool threeD : {false, true}) {
    Obj** graph = threeD ? addG3D(notebook->theory) : NewGraph(Tree("(: (- 4) 4)"), Tree("(: (- 1) 1)"));
    if (!threeD) AppendProp(graph, notebook->theory);
    InsertObj(graph, (*graph)->count, NewCurvePlot(Tree("(m 1 2 x x)"), Tree("(= x (: 0 1))"), 4));
    dialogs.fileRequests.clear();
    dialogs.scriptFile(home.at("None.wrl"));
    const int16_t code = oPROTECT(DoGenerateVRML());
    if (code) oDropError();
    EXPECT_EQ(code, kErrNoSurfaceToExport) << (threeD ? "3D" : "2D");
    EXPECT_TRUE(dialogs.fileRequests.empty()) << (threeD ? "3D" : "2D");
    EXPECT_EQ(filesEndingIn(".wrl"), 0);
    dialogs.fileAnswers.clear();
    DeleteObj(notebook->theory, (*graph)->parentindex, (*graph)->parentindex + 1);
  }
}

TEST_F(VRMLScenes, AnInterruptionKeepsTheOldFileAndLeavesNoOther) {
  Obj** graph = addG3D(notebook->theory);
  std::vector<Placed> points(9, Placed{0, 0, 0});
  addSurface(graph, 3, 1, points);
  const std::string path = home.at("old.wrl");
  WriteFile(path, "old scene");
  const std::vector<std::string> before = namesAtHome();
  oSetFakeTicks(1000, 6);
  mResetBreathClock();
  oScriptInterruption(5);
  EXPECT_EQ(oPROTECT(MakeVRMLFile(graph, named(path))), kErrInterrupted);
  oScriptInterruption(0);
  EXPECT_EQ(ReadFile(path), "old scene");
  EXPECT_EQ(namesAtHome(), before) << "no temporary file is left";
}

}  // namespace
