// The consistency test that comes before every analysis run.
#include <algorithm>
#include <cmath>
#include <utility>
#include <unordered_set>

#include "C_Analise.h"
#include "C_Modelo.h"
#include "U_unidades.h"
#include "Ui.h"

namespace analise {
namespace {

// Length factor from millimetres to the current length unit.
double DeMilimetros(double mm) {
    switch (UnidadeComprimentoAtual) {
    case 0:
        return mm / 1000.0;
    case 1:
        return mm / 10.0;
    default:
        return mm;
    }
}

// A spring constant the analysis takes: 1 (and anything within 0.001 of it or of 0) means no
// spring in the input set; a value that is not a finite positive number is refused later.
bool MolaAtua(float k) {
    return std::isfinite(k) && k > 0.001f && std::fabs(k - 1.0f) > 0.001f;
}

bool Portico(int tipo) {
    return tipo == 4 || tipo == 5 || tipo == 7 || tipo == 8;
}

// Release rules of one bar; answers the message of the first rule it breaks and whether the
// break ends the release step (rules 2 to 5 do).
bool TestarLiberacoes(const CLinha& b, const std::string& n, const EscritorMensagem& msg, bool& parar) {
    const bool* l = b.Liberacoes;
    bool ok = true;
    if ((l[0] && l[6]) || (l[1] && l[7]) || (l[2] && l[8])) {
        ok = false;
        EscreverMensagem(msg,
                         "Barra " + n +
                             ": Não é permitido adicionar descontinuidade de translação na mesma direção em "
                             "ambos extremos da barra.");
    }
    int inicio = 0, fim = 0;
    for (int i = 0; i < 6; ++i)
        inicio += l[i], fim += l[6 + i];
    const char* regra = nullptr;
    if (inicio > 3 || fim > 3)
        regra = ": Não é permitido adicionar mais de 3 descontinuidades por nó.";
    else if (inicio + fim >= 6)
        regra = ": Não é permitido adicionar mais de 5 descontinuidades por barra.";
    else if ((l[2] && l[10]) || (l[4] && l[8]))
        regra = ": Combinação inválida de descontinuidades (GY-DZ).";
    else if ((l[1] && l[11]) || (l[5] && l[7]))
        regra = ": Combinação inválida de descontinuidades (GZ-DY).";
    if (regra) {
        EscreverMensagem(msg, "Barra " + n + regra);
        parar = true;
        return false;
    }
    return ok;
}

// Loads the analysis cannot take are deleted: those of a state that does not exist, and
// distributed loads along a cable. They are gone from the model, so each deletion is reported.
void RemoverCargasSemAnalise(CModelo& m) {
    CCarregamentos& cargas = m.Carregamentos;
    const int estados = cargas.NumeroEstados();
    auto semEstado = [estados](const CEntidade* e) {
        const int estado = static_cast<const CCarga*>(e)->Estado;
        return estado < 0 || estado >= estados;
    };
    int foraDosEstados = 0;
    std::unordered_set<const CLinha*> cabos;
    cargas.Distribuidas.LiberarSe([&](CEntidade* e) {
        const CLinha* b = static_cast<CCDistribuida*>(e)->Barra;
        if (semEstado(e)) {
            ++foraDosEstados;
            return true;
        }
        if (!b || b->Tipo != 9) return false;
        cabos.insert(b);
        return true;
    });
    foraDosEstados += cargas.Concentradas.LiberarSe(semEstado);
    cargas.Distribuidas.Renumerar();
    cargas.Concentradas.Renumerar();
    if (foraDosEstados > 0)
        EscreverMensagem(m.Mensagem,
                         "Cargas em estados inexistentes removidas: " + std::to_string(foraDosEstados));
    const CListaLinhas& barras = m.Geometria.Barras;
    for (int i = 0; i < barras.Count() && !cabos.empty(); ++i)
        if (cabos.erase(barras.Barra(i)))
            EscreverMensagem(m.Mensagem,
                             "Barra " + std::to_string(i + 1) + ": Cargas distribuídas em cabo removidas.");
}

bool CoordenadasFinitas(CModelo& m) {
    const CListaPontos& nos = m.Geometria.Nos;
    std::vector<std::string> achados;
    for (int i = 0; i < nos.Count(); ++i) {
        const CPonto& no = *nos.No(i);
        if (!std::isfinite(no.X) || !std::isfinite(no.Y) || !std::isfinite(no.Z))
            achados.push_back("Valor inválido para as coordenadas do nó " + std::to_string(i + 1) +
                              " (devem ser finitas)");
    }
    if (achados.empty()) return true;
    EscreverMensagem(m.Mensagem, "**Teste da consistência da estrutura**");
    for (const std::string& t : achados)
        EscreverMensagem(m.Mensagem, t);
    EscreverMensagem(m.Mensagem, "Há problemas na estrutura.");
    return false;
}

// Loads, settlements, springs and temperatures reach the analysis as they are: one that is not
// a finite number would come back as results without meaning, blamed on some bar. Each is
// named where the user typed it.
void ValoresNaoFinitos(const CModelo& m, std::vector<std::string>& achados) {
    const CListaPontos& nos = m.Geometria.Nos;
    const CListaLinhas& barras = m.Geometria.Barras;
    const CCarregamentos& cargas = m.Carregamentos;
    const auto finitos = [](const auto& valores) {
        for (auto v : valores)
            if (!std::isfinite(v)) return false;
        return true;
    };
    const auto estado = [&](int e) { return ", estado " + cargas.NomeEstado(e); };
    for (int i = 0; i < cargas.Concentradas.Count(); ++i) {
        const CCConcentrada& c = *cargas.Concentradas.Carga(i);
        if (finitos(c.F) && finitos(c.M)) continue;
        achados.push_back("Valor inválido para a carga concentrada no nó " +
                          (c.No ? std::to_string(nos.IndexOf(c.No) + 1) : std::string("?")) + estado(c.Estado) +
                          " (deve ser finita)");
    }
    for (int i = 0; i < cargas.Distribuidas.Count(); ++i) {
        const CCDistribuida& c = *cargas.Distribuidas.Carga(i);
        if (std::isfinite(c.Qi) && std::isfinite(c.Qf)) continue;
        achados.push_back("Valor inválido para a carga distribuída na barra " +
                          (c.Barra ? std::to_string(barras.IndexOf(c.Barra) + 1) : std::string("?")) +
                          estado(c.Estado) + " (deve ser finita)");
    }
    for (int i = 0; i < nos.Count(); ++i)
        if (!finitos(nos.No(i)->Cedimentos))
            achados.push_back("Valor inválido para o recalque no nó " + std::to_string(i + 1) + " (deve ser finito)");
    // The factors of an active state weigh its results in the combination: one that is not a
    // number would drop the state or stand for 1 without a word. The copies a second-order run
    // makes are made again from their sources.
    const CListaCombinacoes& combinacoes = m.Combinacoes;
    const int estados = std::min(cargas.NumeroEstados(), MaximoEstadosCombinacao);
    for (int i = 0; i < combinacoes.Count(); ++i) {
        const S_Combinacao& k = *combinacoes.Combinacao(i);
        if (k.GeradaSegundaOrdem) continue;
        for (int e = 0; e < estados; ++e) {
            if (!k.Ativo[e]) continue;
            const std::pair<float, const char*> fatores[] = {
                {k.Gama[e], "gama"}, {k.Psi0[e], "psi0"}, {k.Psi12[e], "psi1,2"}};
            for (const auto& [valor, nome] : fatores)
                if (!std::isfinite(valor))
                    achados.push_back(std::string("Valor inválido para o fator ") + nome + " da combinação " +
                                      std::string(NomeCombinacao(k)) + estado(e) + " (deve ser finito)");
        }
    }
    // Temperatures count only while the model's temperature effect is on: the analysis reads
    // none of them otherwise.
    if (!m.Opcoes.EfeitoTemperatura) return;
    if (!std::isfinite(m.Opcoes.DeltaTTemperatura))
        achados.push_back("Valor inválido para a variação de temperatura do modelo (deve ser finita)");
    if (!std::isfinite(m.Opcoes.BetaTemperatura))
        achados.push_back("Valor inválido para o coeficiente de dilatação térmica do modelo (deve ser finito)");
    for (int i = 0; i < barras.Count(); ++i)
        if (!std::isfinite(barras.Barra(i)->DeltaT))
            achados.push_back("Valor inválido para a variação de temperatura na barra " + std::to_string(i + 1) +
                              " (deve ser finita)");
}

} // namespace

bool TestarConsistencia(CModelo& m) {
    const EscritorMensagem& msg = m.Mensagem;
    CListaLinhas& barras = m.Geometria.Barras;
    CListaPontos& nos = m.Geometria.Nos;
    bool resultado = true;

    if (m.Opcoes.AnguloFolgaCombinadas > 35.0f) m.Opcoes.AnguloFolgaCombinadas = 35.0f;
    // A coordinate that is not a number spoils every step that measures the structure (it
    // would read as a bar too short, or join nodes at random): the test ends here.
    if (!CoordenadasFinitas(m)) return false;
    m.PrepararDiafragmasRigidos();
    m.Carregamentos.Concentradas.Consolidar();
    m.EtapaLimpeza();
    m.UnirNosCoincidentes();
    m.Travamentos.VerificarVigasMistas(false);

    EscreverMensagem(msg, "**Teste da consistência da estrutura**");
    if (UnidadeComprimentoAtual < 0 || UnidadeComprimentoAtual > 2)
        EscreverMensagem(msg, "A unidade de comprimento não está correta.");
    if (UnidadeForcaAtual < 256 || UnidadeForcaAtual > 258)
        EscreverMensagem(msg, "A unidade de força não está correta.");
    const int estados = m.Carregamentos.NumeroEstados();
    if (estados > 250)
        EscreverMensagem(msg, "O número máximo de estados de carga é 250 e existem neste modelo " +
                                  std::to_string(estados) + " estados");

    resultado = barras.VerificarComprimentoMinimo(DeMilimetros(10.0), true, false);
    nos.ArredondarCoordenadas(static_cast<float>(DeMilimetros(0.1)));
    RemoverCargasSemAnalise(m);

    // The bars at each node, for the restraint step below.
    m.Travamentos.LimparAdjacencia();
    m.Travamentos.ReconstruirAdjacencia();

    // Restraints a grid or a truss cannot take.
    for (int i = 0; i < nos.Count(); ++i) {
        CPonto* no = nos.No(i);
        bool algum = false;
        for (int j = 0; j < 6; ++j)
            algum |= no->Restricoes[j] != 0;
        if (!algum) continue;
        bool portico = false, grelha = false, trelica = false;
        for (const CLinha* b : m.Travamentos.BarrasPorNo[i]) {
            portico |= Portico(b->Tipo);
            grelha |= b->Tipo == 2;
            trelica |= b->Tipo == 3 || b->Tipo == 9;
        }
        if (portico) continue;
        auto soltar = [no](std::initializer_list<int> direcoes) {
            for (int j : direcoes)
                no->Restricoes[j] = 0, no->Molas[j] = 0.0f;
        };
        if (grelha && !trelica)
            soltar({0, 1, 5});
        else if (trelica && !grelha)
            soltar({3, 4, 5});
        else if (grelha && trelica)
            soltar({5});
    }

    for (int i = 0; i < barras.Count(); ++i) {
        CLinha& b = *barras.Barra(i);
        const std::string n = std::to_string(i + 1);
        bool alguma = false;
        for (bool l : b.Liberacoes)
            alguma |= l;
        if (!alguma) continue;
        if (!Portico(b.Tipo)) {
            for (bool& l : b.Liberacoes)
                l = false;
            EscreverMensagem(msg, "Barra " + n + ": Descontinuidades removidas.");
            continue;
        }
        bool parar = false;
        if (!TestarLiberacoes(b, n, msg, parar)) resultado = false;
        if (parar) break;
    }

    // Too few restraints for the kind of structure. A spring holds its direction as a
    // restraint does: a structure on springs alone stands.
    int limite = 3, codigos = 0;
    for (int i = 0; i < barras.Count(); ++i)
        if (Portico(barras.Barra(i)->Tipo) || barras.Barra(i)->Tipo == 1024) limite = 6;
    for (int i = 0; i < nos.Count(); ++i)
        for (int j = 0; j < 6; ++j)
            codigos += nos.No(i)->Restricoes[j] != 0 || MolaAtua(nos.No(i)->Molas[j]);
    if (codigos < limite) {
        EscreverMensagem(msg, "Há problemas na estrutura.");
        plat::Ui().CaixaMensagem("A estrutura é hipostática. Rever vinculação.", "", plat::BotoesMsg::OK,
                                 plat::IconeMsg::Aviso);
        return false;
    }

    // Section and material values below what any real section has. They are judged before the
    // bar list's own check puts 1.0 in place of zero or negative values, which would otherwise
    // pass unnoticed into the analysis; the messages keep their place after that check.
    std::vector<std::string> valoresInvalidos;
    const double area = DeMilimetros(1.0) * DeMilimetros(1.0);
    const double inercia = area * area;
    const double e = static_cast<double>(
        ConverterUnidadesArea(256, 0, UnidadeForcaAtual, UnidadeComprimentoAtual, 0.001L));
    for (int i = 0; i < barras.Count(); ++i) {
        const CLinha& b = *barras.Barra(i);
        const S_DadosDimensionamento& d = *b.Dimensionamento;
        const std::string n = std::to_string(i + 1);
        // An infinite value passes any lower limit but leaves the solution without a number.
        auto invalido = [&](float valor, double minimo, const char* nome) {
            if (std::isfinite(valor) && valor >= minimo) return; // a NaN fails this test too
            valoresInvalidos.push_back(std::string("Valor inválido para ") + nome + " na barra " + n);
        };
        invalido(b.ModuloElasticidade, e, "E");
        // G has no lower limit (bars without torsion leave it at anything), but every bar
        // carries it to the analysis.
        if (!std::isfinite(b.ModuloCisalhamento))
            valoresInvalidos.push_back("Valor inválido para G na barra " + n);
        if (b.Tipo == 3 || b.Tipo == 9 || Portico(b.Tipo)) invalido(d.Area, area, "Área");
        if (b.Tipo == 2 || Portico(b.Tipo)) {
            invalido(d.Ix, inercia, "inêrcia Ix");
            invalido(d.Iy, inercia, "inêrcia Iy");
            invalido(d.Iz, inercia, "inêrcia Iz");
        }
        // A fixity factor is a fraction of the rigid joint: outside 0..1 the joint would be
        // stiffer than rigid or push back. Truss and cable bars have no bending at their ends.
        if (b.Tipo != 3 && b.Tipo != 9)
            for (float r : {b.SemiRigidezInicial, b.SemiRigidezFinal})
                if (!(r >= 0.0f && r <= 1.0f)) {
                    valoresInvalidos.push_back("Valor inválido para o fator de semirrigidez na barra " + n +
                                               " (deve estar entre 0 e 1)");
                    break;
                }
    }
    // A negative spring feeds energy into the structure instead of restraining it.
    for (int i = 0; i < nos.Count(); ++i) {
        const CPonto& no = *nos.No(i);
        for (float k : no.Molas)
            if (!(k >= 0.0f) || !std::isfinite(k)) {
                valoresInvalidos.push_back(
                    "Valor inválido para a rigidez de mola no nó " + std::to_string(i + 1) +
                    (std::isfinite(k) ? " (não pode ser negativa)" : " (deve ser finita)"));
                break;
            }
    }
    ValoresNaoFinitos(m, valoresInvalidos);

    resultado = barras.VerificarConsistencia(msg) && resultado;
    m.UnirNosCoincidentes();
    m.Travamentos.LimparAdjacencia();
    m.Travamentos.ReconstruirAdjacencia();
    resultado = m.Geometria.VerificarLiberacoesNos(m.Travamentos.BarrasPorNo, msg) && resultado;
    for (const std::string& texto : valoresInvalidos) {
        resultado = false;
        EscreverMensagem(msg, texto);
    }

    // Loose ends of bars of type 1 (an end on springs is held as one on supports).
    for (int i = 0; i < nos.Count(); ++i) {
        int codigosNo = 0;
        for (int j = 0; j < 6; ++j)
            codigosNo += nos.No(i)->Restricoes[j] != 0 || MolaAtua(nos.No(i)->Molas[j]);
        nos.No(i)->Aux = codigosNo >= 2 ? 1 : 0;
    }
    for (int i = 0; i < barras.Count(); ++i) {
        CLinha& b = *barras.Barra(i);
        if (b.NoInicial) ++b.NoInicial->Aux;
        if (b.NoFinal) ++b.NoFinal->Aux;
    }
    for (int i = 0; i < barras.Count(); ++i) {
        const CLinha& b = *barras.Barra(i);
        if (b.Tipo != 1) continue;
        const std::string n = std::to_string(i + 1);
        if (b.NoInicial && b.NoInicial->Aux <= 1) {
            resultado = false;
            EscreverMensagem(msg, "Barra " + n + " possui a ponta inicial solta.");
        }
        if (b.NoFinal && b.NoFinal->Aux <= 1) {
            resultado = false;
            EscreverMensagem(msg, "Barra " + n + " possui a ponta final solta.");
        }
    }

    // Rigid-diaphragm centres take only rigid bars.
    for (int i = 0; i < barras.Count(); ++i) {
        const CLinha& b = *barras.Barra(i);
        if (b.Tipo == 10) continue;
        for (const CPonto* no : {b.NoInicial, b.NoFinal})
            if (no && no->MarcaAnalise == 1) {
                resultado = false;
                EscreverMensagem(msg, "Nó " + std::to_string(no->Numero + 1) +
                                          " só pode ser conectado à uma barra super-rígida.");
            }
    }

    resultado = m.Carregamentos.Distribuidas.VerificarCargasGrelha(msg) && resultado;
    EscreverMensagem(msg, resultado ? "Nenhum problema detectado" : "Há problemas na estrutura.");
    barras.Renumerar();
    nos.Renumerar();
    return resultado;
}

} // namespace analise
