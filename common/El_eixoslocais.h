#pragma once
// Local axes of a bar, shared by the editor and the analysis library so that drawing, loads,
// design and analysis agree on every bar's orientation.
//
// Rows of the matrix: local x (along the bar, start to end), local y and local z, unit vectors
// in global coordinates; the matrix turns global components into local ones. With no roll a
// bar off the global y axis has local y in its vertical plane (upwards for a horizontal bar)
// and local z horizontal; a bar along y (|dx| and |dz| below tol) has no plan angle. The roll
// angle turns local y towards local z.

// (dx, dy, dz) = end node − start node; roll angle `a` in radians. Returns 0.
int MatrizEixosLocais(double a, double dx, double dy, double dz, double tol, double matriz[3][3]);
int EixosLocais(double a, double dx, double dy, double dz, double tol, double matriz[3][3]);
// The three local axes scaled to length L (the drawn tripod).
void VetoresEixosLocais(float L, float a, float dx, float dy, float dz, float eixoX[3], float eixoY[3],
                        float eixoZ[3], double tol);
void VetoresEixosSemRotacao(float L, float dx, float dy, float dz, float eixoX[3], float eixoY[3],
                            float eixoZ[3], double tol);
// Direction angle of (x, y), 0 to 2π, in single precision.
float AnguloPlano(float x, float y);
