#pragma once
// The autoregressive model of a stretch of sound: each sample a fixed
// combination of the Order samples before it plus an innovation.
#include <Eigen/Dense>

// The innovation filter 1, -a1 .. -aOrder fitted by least squares to the
// whole of Window (mean removed by the caller), every row of Order + 1
// samples counted; a vanishing ridge keeps silence well posed.
Eigen::VectorXd InnovationFilter(const Eigen::VectorXd& Window, int Order);

// The same filter that a sound of mean Mean and covariance Sigma (within
// its band, stored as CovarianceBand gives it) is expected to have: fitted
// to the sums of Mean's products and Sigma's entries over the same rows,
// with Power the innovations' expected mean square under it.
Eigen::VectorXd InnovationFilter(const Eigen::VectorXd& Mean, const Eigen::MatrixXd& Sigma, int Order, double& Power);
