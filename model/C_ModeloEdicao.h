#pragma once
// Helpers of the model-level editing operations (C_ModeloEdicao.cpp) that the view's
// structure merge shares.
class CCDistribuida;
class CLinha;
class CListaCDistribuidas;

// Adds a copy of the distributed load, with the values qi and qf, to the bar in the state. A
// force goes through CListaCDistribuidas::AdicionarForca (which may refuse it, add it to a
// force already there or replace that one); a torsion moment stays a torsion moment and adds
// to the one the bar already has in that state. True when the bar got the load.
bool CopiarCargaDistribuida(CListaCDistribuidas& lista, const CCDistribuida& origem, double qi, double qf,
                            int estado, CLinha* barra);
