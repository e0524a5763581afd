#pragma once
// Where each point of a drawn picture went in its damaged picture: a
// homography (the resize, turn and move of a scan, the keystone of a camera
// off the axis) followed by a radial lens term about the damaged picture's
// middle. Points are (row, column) with pixel centres at whole coordinates,
// as everywhere in the picture family.
//
// The lens is stated the way ImageMagick's -distort Barrel states it, from
// the damaged picture back: the point q of the damaged picture shows what the
// lens-free picture holds at c + (q - c)(1 + K1 rho^2), rho = |q - c| / Radius.
#include <array>

#include <Eigen/Dense>

struct TPicturePoint {
  double Row, Column;
};

struct TTrueLens {
  TPicturePoint Centre{0, 0};
  double Radius = 1;  // half the smaller side of the damaged picture
  double K1 = 0;      // 0: no lens
};

struct TTrueFrame {
  // Acts on (row, column, 1), drawn to lens-free damaged picture.
  Eigen::Matrix3d Homography = Eigen::Matrix3d::Identity();
  TTrueLens Lens;

  // Where the drawn point (Row, Column) lies in the damaged picture.
  TPicturePoint PictureOf(double Row, double Column) const;
  // Which drawn point the damaged picture shows at (Row, Column).
  TPicturePoint DrawnOf(double Row, double Column) const;
  bool IsIdentity() const { return Homography.isIdentity(0) && Lens.K1 == 0; }
};

// The homography that takes each of From to the To of the same index.
Eigen::Matrix3d HomographyThrough(const std::array<TPicturePoint, 4>& From,
                                  const std::array<TPicturePoint, 4>& To);

// A picture resized about its corner (pixel centre p to (p + 1/2) x scale - 1/2).
Eigen::Matrix3d Resizing(double ScaleDown, double ScaleAcross);
// Turned Degrees clockwise as shown, about Centre.
Eigen::Matrix3d Turning(double Degrees, TPicturePoint Centre);
Eigen::Matrix3d Moving(double Rows, double Columns);
