#pragma once
// Helpers of the model-level editing operations (C_ModeloEdicao.cpp) that the view's
// structure merge and paste share.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CCDistribuida;
class CModelo;
class CLinha;
class CListaCDistribuidas;

// Adds a copy of the distributed load, with the values qi and qf, to the bar in the state. A
// force goes through CListaCDistribuidas::AdicionarForca (which may refuse it, add it to a
// force already there or replace that one); a torsion moment stays a torsion moment and goes
// through CListaCDistribuidas::AdicionarMomento, adding to the one the bar already has in that
// state. True when the bar got the load.
// With `daBarra`, the bar's loads in list order stand for the list's and receive the load
// that the copy appends.
bool CopiarCargaDistribuida(CListaCDistribuidas& lista, const CCDistribuida& origem, double qi, double qf,
                            int estado, CLinha* barra, std::vector<CCDistribuida*>* daBarra = nullptr);
// The same from the load's kind, axis and shape, for a copy of values read before any copy was
// added.
bool CopiarCargaDistribuida(CListaCDistribuidas& lista, bool deForca, int eixo, int forma, double qi, double qf,
                            int estado, CLinha* barra, std::vector<CCDistribuida*>* daBarra = nullptr);

// The paste of a clipboard text with its check: why it cannot be pasted, naming the line of the
// first record that cannot be read whole (a coordinate that is no number or past single
// precision, six coordinates missing or more, a control character), and then nothing is added;
// empty when it was pasted. `antes` runs once the text is read whole, before the first bar is
// added (the command's undo step). CModelo::ColarBarrasTexto is this paste without them.
std::string ColarBarrasVerificadas(CModelo& modelo, std::string_view texto, const std::function<void()>& antes = {});
