#include "C_Travamentos.h"

void CTravamentos::AtualizarAdjacencia() {
    Adjacencia.clear();
    if (Geometria) Adjacencia = MontarAdjacencia(Geometria->Barras, Geometria->Nos);
}
