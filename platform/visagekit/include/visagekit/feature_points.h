/*
 * The 66 facial feature points: the one place that says which index is
 * which point of the face. Every library of Masquer gives the same index the
 * same role.
 *
 * "Left" and "right" are as the image shows them: the left eye is the eye on
 * the image's left (the subject's right eye). Each point on one side has a
 * mirror partner on the other; points on the face's midline are their own
 * partners.
 *
 * Most points are landmarks the detector locates directly; a few (marked
 * "derived") are placed between located landmarks.
 */
#ifndef VISAGEKIT_FEATURE_POINTS_H
#define VISAGEKIT_FEATURE_POINTS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A pixel position, x right, y down. */
#ifndef MASQUER_TPOINTI_DEFINED
#define MASQUER_TPOINTI_DEFINED
typedef struct TPointi {
  int32_t x;
  int32_t y;
} TPointi;
#endif

#define VSK_FEATURE_POINT_COUNT 66

enum VSK_FeaturePoint {
  /* Eyes: centres (derived: mean of the eye contour), corners and lids. */
  VSK_FP_LEFT_EYE_CENTRE = 0,
  VSK_FP_RIGHT_EYE_CENTRE = 1,
  VSK_FP_LEFT_EYE_OUTER_CORNER = 29,
  VSK_FP_LEFT_EYE_INNER_CORNER = 30,
  VSK_FP_RIGHT_EYE_INNER_CORNER = 33,
  VSK_FP_RIGHT_EYE_OUTER_CORNER = 34,
  VSK_FP_LEFT_UPPER_LID_INNER = 27,
  VSK_FP_LEFT_LOWER_LID = 28, /* derived: middle of the lower lid */
  VSK_FP_LEFT_UPPER_LID_OUTER = 38,
  VSK_FP_RIGHT_UPPER_LID_INNER = 31,
  VSK_FP_RIGHT_LOWER_LID = 32, /* derived: middle of the lower lid */
  VSK_FP_RIGHT_UPPER_LID_OUTER = 41,

  /* Brows, outer end to inner end. */
  VSK_FP_LEFT_BROW_OUTER = 23,
  VSK_FP_LEFT_BROW_2 = 35,
  VSK_FP_LEFT_BROW_MIDDLE = 36,
  VSK_FP_LEFT_BROW_4 = 37,
  VSK_FP_LEFT_BROW_INNER = 24,
  VSK_FP_RIGHT_BROW_INNER = 25,
  VSK_FP_RIGHT_BROW_4 = 42,
  VSK_FP_RIGHT_BROW_MIDDLE = 39,
  VSK_FP_RIGHT_BROW_2 = 40,
  VSK_FP_RIGHT_BROW_OUTER = 26,

  /* Nose. */
  VSK_FP_NOSE_TIP = 2,
  VSK_FP_NOSE_ROOT = 22,      /* top of the bridge, between the eyes */
  VSK_FP_LEFT_NOSE_WING = 43, /* outer edge of the ala */
  VSK_FP_RIGHT_NOSE_WING = 44,
  VSK_FP_LEFT_NOSTRIL = 45,
  VSK_FP_RIGHT_NOSTRIL = 46,
  VSK_FP_LEFT_NOSE_SIDE = 47, /* derived: flank of the nose, between inner eye corner and wing */
  VSK_FP_RIGHT_NOSE_SIDE = 48,
  VSK_FP_NOSE_BASE = 49, /* below the tip, where the nose meets the lip */

  /* Mouth: outer lip contour, then the inner (opening) contour. */
  VSK_FP_LEFT_MOUTH_CORNER = 3,
  VSK_FP_RIGHT_MOUTH_CORNER = 4,
  VSK_FP_UPPER_LIP_TOP = 54, /* middle of the upper lip's outer edge */
  VSK_FP_LEFT_UPPER_LIP_PEAK = 56,
  VSK_FP_RIGHT_UPPER_LIP_PEAK = 57,
  VSK_FP_LOWER_LIP_BOTTOM = 55, /* middle of the lower lip's outer edge */
  VSK_FP_LEFT_LOWER_LIP = 58,
  VSK_FP_RIGHT_LOWER_LIP = 59,
  VSK_FP_LEFT_UPPER_INNER_LIP = 60,
  VSK_FP_UPPER_INNER_LIP = 61, /* middle of the upper inner lip */
  VSK_FP_RIGHT_UPPER_INNER_LIP = 62,
  VSK_FP_LEFT_LOWER_INNER_LIP = 63,
  VSK_FP_LOWER_INNER_LIP = 64, /* middle of the lower inner lip */
  VSK_FP_RIGHT_LOWER_INNER_LIP = 65,

  /* Cheeks (derived). */
  VSK_FP_LEFT_CHEEK = 50, /* below the eye, level with the nose wing */
  VSK_FP_RIGHT_CHEEK = 51,
  VSK_FP_LEFT_CHEEK_OUTER = 52, /* between the face outline and the cheek */
  VSK_FP_RIGHT_CHEEK_OUTER = 53,

  /* Face outline, from the top of the left side down to the chin and up the
     right side. */
  VSK_FP_LEFT_OUTLINE_1 = 12, /* level with the eyes */
  VSK_FP_LEFT_OUTLINE_2 = 13,
  VSK_FP_LEFT_OUTLINE_3 = 16,
  VSK_FP_LEFT_OUTLINE_4 = 18,
  VSK_FP_LEFT_OUTLINE_5 = 19,
  VSK_FP_LEFT_JAW_1 = 5,
  VSK_FP_LEFT_JAW_2 = 7,
  VSK_FP_LEFT_JAW_3 = 9, /* beside the chin */
  VSK_FP_CHIN = 11,
  VSK_FP_RIGHT_JAW_3 = 10,
  VSK_FP_RIGHT_JAW_2 = 8,
  VSK_FP_RIGHT_JAW_1 = 6,
  VSK_FP_RIGHT_OUTLINE_5 = 20,
  VSK_FP_RIGHT_OUTLINE_4 = 21,
  VSK_FP_RIGHT_OUTLINE_3 = 17,
  VSK_FP_RIGHT_OUTLINE_2 = 14,
  VSK_FP_RIGHT_OUTLINE_1 = 15
};

/* The mirror partner of every point (index: point, value: partner). */
static const int8_t VSK_MIRROR_POINT[VSK_FEATURE_POINT_COUNT] = {
    1,  0,  2,  4,  3,  6,  5,  8,  7,  10, /*  0- 9 */
    9,  11, 15, 14, 13, 12, 17, 16, 21, 20, /* 10-19 */
    19, 18, 22, 26, 25, 24, 23, 31, 32, 34, /* 20-29 */
    33, 27, 28, 30, 29, 40, 39, 42, 41, 36, /* 30-39 */
    35, 38, 37, 44, 43, 46, 45, 48, 47, 49, /* 40-49 */
    51, 50, 53, 52, 54, 55, 57, 56, 59, 58, /* 50-59 */
    62, 61, 60, 65, 64, 63                  /* 60-65 */
};

#ifdef __cplusplus
}
#endif

#endif
