// VSK_InitSculpt and VSK_InitRBF: reading the data folder into the state.
#include <algorithm>
#include <array>

#include "alpha_mask.h"
#include "data_files.h"
#include "export_guard.h"
#include "fit/fit_model.h"
#include "mouth.h"
#include "state.h"
#include "warp/rbf_field.h"

using namespace sculpt;

namespace {

constexpr std::array<const char *, kExpressionClassCount> kBaseModelFiles = {
    "CloseNeutral.face", "OpenNeutral.face", "CloseSmile.face", "OpenSmile.face"};

// Everything one data folder holds, read and checked apart from the state.
// Images still owned here when it goes out of scope are freed.
struct FolderContents {
  std::string folder;
  VSK_IMAGEHANDLE alphaImage = VSK_NO_IMAGE;
  VSK_IMAGEHANDLE lowerTeethImage = VSK_NO_IMAGE;
  VSK_IMAGEHANDLE upperTeethImage = VSK_NO_IMAGE;
  VSK_IMAGEHANDLE socketImage = VSK_NO_IMAGE;
  std::vector<TPointi> alphaGrid;
  std::vector<int32_t> pointVertexMap;
  std::vector<int32_t> innerMouthRing;
  std::array<std::vector<TRegion>, kExpressionClassCount> baseRegions;
  std::vector<float> kernelTable;

  FolderContents() = default;
  FolderContents(const FolderContents &) = delete;
  FolderContents &operator=(const FolderContents &) = delete;
  ~FolderContents() {
    for (VSK_IMAGEHANDLE image : {alphaImage, lowerTeethImage, upperTeethImage, socketImage}) {
      VSK_FreeImage(image);
    }
  }
};

// Every base head must hold what the library reads of it: the regions and
// vertices a fit takes (else every fit would fail later), and in its face
// the mouth vertices, every vertex of the point map and of the mouth ring.
bool BaseHeadsCarryNamedVertices(const FolderContents &c) {
  int32_t highest = std::max(kMouthCentreVertexA, kMouthCentreVertexB);
  for (int32_t v : c.pointVertexMap) highest = std::max(highest, v);
  for (int32_t v : c.innerMouthRing) highest = std::max(highest, v);
  return std::all_of(c.baseRegions.begin(), c.baseRegions.end(), [&](const auto &regions) {
    return static_cast<int64_t>(regions[SCULPT_REGION_FACE].vertices.size()) > highest &&
           BaseHeadFits(regions, c.pointVertexMap);
  });
}

int32_t ReadFolder(FolderContents &c) {
  const std::string &path = c.folder;
  int32_t status = LoadAlphaChannelImage(&c.alphaImage, c.alphaGrid, path + "alpha.png",
                                         path + "alpha.grd", kFeaturePointCount);
  if (status != SCULPT_OK) return status;
  if (c.alphaGrid.size() != size_t(kFeaturePointCount)) return SCULPT_ERR_ALPHA_GRID;
  status = VSK_LoadImageFromFileWithAlpha(&c.lowerTeethImage,
                                          (path + "wrl/Head_teethLower.png").c_str());
  if (status != VSK_OK) return status;
  status = VSK_LoadImageFromFileWithAlpha(&c.upperTeethImage,
                                          (path + "wrl/Head_teethUpper.png").c_str());
  if (status != VSK_OK) return status;
  status = VSK_LoadImageFromFile(&c.socketImage, (path + "wrl/head_sock.bmp").c_str());
  if (status != VSK_OK) return status;
  if ((status = ReadPointVertexMap(path + "grd66.txt", c.pointVertexMap)) != SCULPT_OK)
    return status;
  if ((status = ReadInnerMouthRing(path + "list7.txt", c.innerMouthRing)) != SCULPT_OK)
    return status;
  for (int k = 0; k < kExpressionClassCount; ++k) {
    status = ReadFaceFile(path + kBaseModelFiles[k], c.baseRegions[k]);
    if (status != SCULPT_OK) return status;
  }
  if (!BaseHeadsCarryNamedVertices(c)) return SCULPT_ERR_DATA_FILE;
  return ReadKernelTable(path + "sqrt.dat", c.kernelTable);
}

// Moves the contents into the state; the images replaced are freed and the
// live models switch to the new teeth and socket images.
void Commit(FolderContents &c) {
  SculptState &state = State();
  for (int k = 0; k < kExpressionClassCount; ++k) {
    auto base = std::make_unique<TModel>();
    base->regions = std::move(c.baseRegions[k]);
    state.expressionBaseModels[k] = std::move(base);
  }
  state.dataFolder = std::move(c.folder);
  state.alphaGrid = std::move(c.alphaGrid);
  state.pointVertexMap = std::move(c.pointVertexMap);
  state.innerMouthRing = std::move(c.innerMouthRing);
  state.kernelTable = std::move(c.kernelTable);
  state.kernelTableIsRoot = IsRootTable(state.kernelTable);
  std::swap(state.alphaImage, c.alphaImage);
  std::swap(state.lowerTeethImage, c.lowerTeethImage);
  std::swap(state.upperTeethImage, c.upperTeethImage);
  std::swap(state.socketImage, c.socketImage);
  for (auto &model : state.modelTable) {
    if (!model) continue;
    model->lowerTeethImage = state.lowerTeethImage;
    model->upperTeethImage = state.upperTeethImage;
    model->socketImage = state.socketImage;
  }
}

}  // namespace

extern "C" {

SCULPT_API int32_t VSK_InitSculpt(const char *path) {
  return Guarded([&] {
    if (path == nullptr) return SCULPT_ERR_ARGUMENT;
    FolderContents contents;
    contents.folder = path;
    const int32_t status = ReadFolder(contents);
    if (status != SCULPT_OK) return status;
    Commit(contents);
    return SCULPT_OK;
  });
}

SCULPT_API int32_t VSK_InitRBF(const char *path) {
  return Guarded([&] {
    if (path == nullptr) return SCULPT_ERR_ARGUMENT;
    const int32_t status = ReadKernelTable(std::string(path) + "sqrt.dat", State().kernelTable);
    State().kernelTableIsRoot = IsRootTable(State().kernelTable);
    return status;
  });
}

SCULPT_API int32_t VSK_LoadExpressionToModel(TModelHandle model, const char *file) {
  return Guarded([&] {
    TModel *m = FindModel(model);
    if (m == nullptr) return SCULPT_ERR_BAD_HANDLE;
    if (file == nullptr) return SCULPT_ERR_ARGUMENT;
    RegionVertexLists lists;
    const int32_t status = ReadExpressionFile(file, lists);
    if (status != SCULPT_OK) return status;
    VSK_SetModelVertices(*m, std::move(lists));
    return SCULPT_OK;
  });
}

}  // extern "C"
