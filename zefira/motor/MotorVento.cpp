// Helpers shared by the wind tables and the names of the data files.
#include "MotorVento.h"

#include <cmath>

std::string ArquivoGraficoCa(char turbulencia) {
    return std::string("Imagens\\zfr_v") + turbulencia + "t.bmp";
}

std::string ArquivoValoresCa(char turbulencia) {
    return std::string("Imagens\\zfr_v") + turbulencia + "tval.bmp";
}

double Interpola(double x0, double y0, double x1, double y1, double x) {
    return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

double Limita(double minimo, double valor, double maximo) {
    if (minimo > valor) return minimo;
    if (valor <= maximo) return valor;
    return maximo;
}

double MaiorEmModulo(double a, double b) {
    return std::fabs(a) > std::fabs(b) ? a : b;
}
