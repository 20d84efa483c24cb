// The shared library itself, linked as a caller links it: the calls that
// take library containers are exported under their C++ names.
#include <gtest/gtest.h>

#include "sculptlib/sculptlib.h"

namespace {

TEST(SharedLibrary, ModelVerticesTravelAsLists) {
  TModelHandle h = -1;
  ASSERT_EQ(VSK_InitModel(&h, 1), SCULPT_OK);
  // Nine regions become three, each with its list; none are new again.
  ASSERT_EQ(VSK_SetModelVertices(h, std::vector<std::vector<TVector3f>>(9)), SCULPT_OK);
  const std::vector<std::vector<TVector3f>> three = {{{1, 2, 3}}, {}, {{4, 5, 6}, {7, 8, 9}}};
  ASSERT_EQ(VSK_SetModelVertices(h, three), SCULPT_OK);
  int32_t n = 0;
  ASSERT_EQ(VSK_GetModelNumRegions(h, &n), SCULPT_OK);
  EXPECT_EQ(n, 3);
  std::vector<std::vector<TVector3f>> read(5);
  ASSERT_EQ(VSK_GetModelVertices(h, read), SCULPT_OK);
  ASSERT_EQ(read.size(), 3u);
  ASSERT_EQ(read[2].size(), 2u);
  EXPECT_EQ(read[2][1].z, 9);
  EXPECT_TRUE(read[1].empty());
  EXPECT_EQ(VSK_GetModelVertices(h + 1, read), SCULPT_ERR_BAD_HANDLE);
  EXPECT_EQ(VSK_SetModelVertices(-1, three), SCULPT_ERR_BAD_HANDLE);
  EXPECT_EQ(VSK_FreeModel(h), SCULPT_OK);
}

}  // namespace
