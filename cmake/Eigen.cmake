# SPDX-License-Identifier: MIT
# Eigen, header-only, for the dense linear algebra (least squares, the SVD
# of the RPC fit, the attitude fit's 4 x 4 eigenproblem). Both builds use
# Debian's headers (libeigen3-dev): natively through its CMake package, in
# the Windows cross build through the same folder (cmake/MingwDeps.cmake).
#
# orvu_eigen adds what keeps its results the same bits on both builds:
# EIGEN_DONT_VECTORIZE, so that every Eigen loop is the plain scalar one in
# source order, with no packet paths whose split into a scalar head, packets
# and a tail depends on where a block lies in memory (with -ffp-contract=off
# and SSE2 scalar arithmetic on both, each of those is one IEEE operation);
# and EIGEN_MPL2_ONLY, so that no header under another licence comes in.
# The decompositions chosen (ColPivHouseholderQR, JacobiSVD with its QR
# preconditioner, SelfAdjointEigenSolver) are unblocked at our sizes: none
# reaches the matrix-matrix product, whose blocking follows the cache sizes
# the processor reports at run time.
if(NOT TARGET Eigen3::Eigen)
  find_package(Eigen3 CONFIG REQUIRED)
endif()
add_library(orvu_eigen INTERFACE)
target_link_libraries(orvu_eigen INTERFACE Eigen3::Eigen)
target_compile_definitions(orvu_eigen INTERFACE EIGEN_DONT_VECTORIZE EIGEN_MPL2_ONLY)
