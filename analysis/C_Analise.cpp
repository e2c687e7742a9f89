/*
 * Runs the analysis of the open model from the check of its data to the drift ratios of its
 * columns. Analisar takes the steps in order: consistency test, composite-beam combinations,
 * renumbering, export of the input set, call into the loaded library, ratios. The library and this
 * code talk through files in the view's work folder: the exported input goes out, and a response
 * file comes back and sets the model's success flags. LigarServicosAnalise wraps these functions
 * in callbacks on the view, which is how its commands reach them.
 */
#include "C_Analise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Arquivos.h"
#include "ArquivosAnalise.h"
#include "C_Gfx3D.h"
#include "C_Modelo.h"
#include "C_ModeloResultados.h"
#include "C_PriExport.h"
#include "Ini.h"
#include "OperacoesHost.h"
#include "Sistema.h"
#include "Texto.h"
#include "U_unidades.h"
#include "Ui.h"

using namespace ArquivosAnalise;

namespace analise {
namespace {

// Composite-beam construction combinations: state name and load factor.
struct EstadoVigaMista {
    const char* estado;
    float gama;
};
// The initializer_list only refers to its elements. They last because the table below has static
// storage; giving estados a temporary list later would leave it dangling.
struct CombinacaoVigaMista {
    const char* nome;
    std::initializer_list<EstadoVigaMista> estados;
};
// State names are matched with ==, so accents, case and spaces must equal those in the model
// exactly. Combination names are compared without regard to case.
const CombinacaoVigaMista CombinacoesVigaMista[] = {
    {"Combinação 1 - VM", {{"AP Antes Cura", 1.4f}, {"SC Antes Cura", 1.5f}}},
    {"Combinação 2 - VM", {{"AP Antes Cura", 1.4f}, {"AP Depois Cura", 1.4f}, {"SC Depois Cura", 1.5f}}},
    {"Combinação 3 - VM", {{"AP Depois Cura", 1.0f}, {"SC Depois Cura", 1.0f}}},
};

std::string BaseResultados(const CGfx3D& v) {
    return v.PastaWorkSpaceVista() + NomeBase;
}

} // namespace

S_PlugInModule* ObterModuloAnalise(const plat::Biblioteca& biblioteca) {
    return biblioteca.Carregada() ? ModuloDaBiblioteca(biblioteca) : nullptr;
}

// Calls the library and turns its answer file into the model's flags. pastaResposta must be the
// folder where the library writes its answer, because the file's existence is the sign that a run
// took place.
void ChamarModuloAnalise(CModelo& modelo, const plat::Biblioteca& biblioteca, void* janela,
                         const std::string& pastaResposta) {
    // Only this run's answer counts: a file an earlier run left behind would mark the model
    // analysed although nothing ran now.
    const std::string resposta = plat::JuntarCaminho(pastaResposta, ArquivoResposta);
    plat::ApagarArquivo(resposta);
    modelo.CombinacoesDescartadas.clear();
    // The version export is optional: a library without it is still run. Where it exists, it is
    // told the host's interface version before Go starts.
    if (auto versao = reinterpret_cast<FuncaoQuelmarVersao>(biblioteca.Simbolo(NomeExportacaoVersao)))
        versao(VersaoInterfaceHost);
    auto go = reinterpret_cast<FuncaoGo>(biblioteca.Simbolo(NomeExportacaoGo));
    if (!go) {
        plat::Ui().CaixaMensagem("As rotinas da análise não foram encontradas no módulo.                \n"
                                 "O módulo de análise pode estar corrompido.\n"
                                 "Reinstale                 o produto para corrigir o problema",
                                 "Erro: Primora.dll", plat::BotoesMsg::OK, plat::IconeMsg::Erro);
        modelo.Analisado = modelo.Analisado2Ordem = false;
        return;
    }
    // The answer is looked for as soon as this call returns, so the library has to finish its run
    // and write the file before returning.
    go(janela);
    // A library that never started its run wrote no answer: not analysed.
    if (!plat::ArquivoExiste(resposta)) {
        modelo.Analisado = modelo.Analisado2Ordem = false;
        modelo.NotarAnalise();
        return;
    }
    std::string descartadas;
    {
        // The inner block ends the reader's life before the file is deleted below. Missing keys
        // read as false or empty text, so an incomplete answer never counts as success.
        plat::ArquivoIni ini(resposta);
        modelo.Analisado = ini.LerBool(SecaoResposta, ChaveSucesso, false);
        modelo.Analisado2Ordem = ini.LerBool(SecaoResposta, ChaveSucessoSegundaOrdem, false);
        descartadas = ini.LerTexto(SecaoResposta, ChaveDescartadasSegundaOrdem, "");
    }
    plat::ApagarArquivo(resposta);
    // The run may have rewritten the results (which combinations count depends on its
    // answer): a design made from the forces before them is out of date once they differ.
    modelo.NotarAnalise();
    if (modelo.Analisado && modelo.Analisado2Ordem)
        modelo.CombinacoesDescartadas = AvisarCopiasDescartadas(modelo, descartadas);
}

// Turns the library's list of 1-based positions into names and warns once for all of them. With
// "3, 7,x" it looks up indices 2 and 6 and skips "x". Entries that do not lead to a generated
// second-order copy are dropped, and no message appears when no name is left.
std::string AvisarCopiasDescartadas(const CModelo& modelo, std::string_view descartadas) {
    // The copies that converged keep their results; one whose results were discarded holds
    // zeros, and a design would take its linear combination alone: the user must know.
    std::string nomes;
    std::size_t inicio = 0;
    while (inicio < descartadas.size()) {
        std::size_t fim = descartadas.find(',', inicio);
        if (fim == std::string_view::npos) fim = descartadas.size();
        const std::string numero = plat::Aparar(descartadas.substr(inicio, fim - inicio));
        inicio = fim + 1;
        // Digits alone, at most six of them, keep std::stoi from throwing on text or on a number
        // too large for int.
        if (numero.empty() || numero.find_first_not_of("0123456789") != std::string::npos ||
            numero.size() > 6)
            continue;
        const S_Combinacao* c = modelo.Combinacao(std::stoi(numero) - 1);
        if (!c || !c->GeradaSegundaOrdem) continue;
        nomes += (nomes.empty() ? "" : ", ") + std::string(NomeCombinacao(*c));
    }
    if (nomes.empty()) return nomes;
    plat::Ui().CaixaMensagem(
        "A análise de segunda ordem descartou os resultados das combinações: " + nomes +
            " (instabilidade ou falta de convergência).\nConfira o relatório da análise não "
            "linear.",
        "Quelmar", plat::BotoesMsg::OK, plat::IconeMsg::Aviso);
    return nomes;
}

// Adds the table's combinations that are not in the model yet. Models without composite beams are
// left alone and get an empty answer, so no warning follows.
std::string CriarCombinacoesVigaMista(CModelo& modelo) {
    std::string faltantes;
    if (modelo.Geometria.Barras.VigasMistas.empty()) return faltantes;
    for (const CombinacaoVigaMista& c : CombinacoesVigaMista) {
        bool existe = false;
        for (int i = 0; i < modelo.NumeroCombinacoes() && !existe; ++i)
            existe = plat::CompararSemCaixa(NomeCombinacao(*modelo.Combinacao(i)), c.nome) == 0;
        // A combination with this name is kept as it stands, including factors that differ from
        // the table's.
        if (existe) continue;
        // A combination without one active state would refuse the whole analysis: it is left
        // out, and the caller names the states it needs.
        std::vector<int> estados;
        for (int e = 0; e < modelo.Carregamentos.NumeroEstados() && e < MaximoEstados; ++e)
            for (const EstadoVigaMista& ev : c.estados)
                if (modelo.Carregamentos.NomesEstados[e] == ev.estado) estados.push_back(e);
        // One matching state is enough. If the model has "AP Antes Cura" but neither state of the
        // cured phase, combination 2 is created with that state at 1.4 and is not reported as left
        // out.
        if (estados.empty()) {
            faltantes += (faltantes.empty() ? "\"" : ", \"") + std::string(c.nome) + "\"";
            continue;
        }
        S_Combinacao* nova = modelo.AdicionarCombinacao(c.nome);
        for (int e : estados)
            for (const EstadoVigaMista& ev : c.estados)
                if (modelo.Carregamentos.NomesEstados[e] == ev.estado) {
                    nova->Ativo[e] = 1;
                    nova->Gama[e] = ev.gama;
                    nova->Psi0[e] = 1.0f;
                    nova->Psi12[e] = 1.0f;
                }
    }
    return faltantes;
}

int Analisar(CGfx3D& v, const plat::Biblioteca& biblioteca, void* janela) {
    CModelo& modelo = *v.Modelo;
    // The test also edits the model: it joins nodes, rounds coordinates and removes loads. A
    // refused analysis can therefore still leave the model changed.
    if (!TestarConsistencia(modelo)) return 1;
    const std::string semEstados = CriarCombinacoesVigaMista(modelo);
    if (!semEstados.empty())
        v.EscreverMensagem("Combinações de viga mista não criadas: " + semEstados +
                           ". O dimensionamento das vigas mistas precisa dos estados \"AP Antes Cura\", "
                           "\"SC Antes Cura\", \"AP Depois Cura\" e \"SC Depois Cura\".");
    modelo.Geometria.Renumerar();

    // Never an analysis of an earlier run's files: a set that could not be written stops here.
    CPriExport exportador;
    // The exporter receives function and object pairs that point into this model and view. They
    // are borrowed, so both must stay alive until Exportar returns.
    exportador.EnumerarNos = {&CListaPontos::EnumeradorNos, &modelo.Geometria.Nos};
    exportador.EnumerarBarras = {&CListaLinhas::EnumeradorBarras, &modelo.Geometria.Barras};
    exportador.HostOperacao = {&CGfx3D::ExecutarOperacao, &v};
    const std::string pasta = v.PastaWorkSpaceVista();
    // The empty folder is tested first, so that the export is not attempted with a bare file name.
    if (pasta.empty() || exportador.Exportar(pasta + NomeEntrada) != 0) {
        plat::Ui().CaixaMensagem("Não foi possível gravar os arquivos da análise. " + exportador.Erro(),
                                 "Quelmar", plat::BotoesMsg::OK, plat::IconeMsg::Erro);
        return 1;
    }

    if (plat::ResolverBiblioteca(NomeBibliotecaAnalise).empty()) {
        plat::Ui().CaixaMensagem("O módulo de cálculo não foi encontrado", "Quelmar", plat::BotoesMsg::OK,
                                 plat::IconeMsg::Erro);
    } else if (!ObterModuloAnalise(biblioteca)) {
        plat::Ui().MostrarMensagem("O módulo de cálculo não foi carregado");
    } else {
        // The analysed sections are forgotten before the call and stored again after a successful
        // one, so a failed run does not reach the storing step.
        modelo.EsquecerSecoesAnalisadas();
        ChamarModuloAnalise(modelo, biblioteca, janela, pasta);
        if (modelo.Analisado) modelo.GuardarSecoesAnalisadas();
        // The outcome stays in the message window, beside the model, after the analysis window;
        // a run that discarded second-order copies is no plain success.
        if (!modelo.Analisado)
            v.EscreverMensagem("A análise não foi concluída.");
        else if (!modelo.CombinacoesDescartadas.empty())
            v.EscreverMensagem("Análise finalizada com resultados descartados nas combinações: " +
                               modelo.CombinacoesDescartadas + ".");
        else
            v.EscreverMensagem("Análise concluída.");
        if (modelo.Analisado) {
            modelo.Geometria.Barras.DefinirSelecao(true);
            modelo.Geometria.Barras.DefinirSelecao(false);
        }
    }
    ResultadosPilares(modelo, BaseResultados(v));
    // Zero says that the consistency test and the export passed, not that the analysis succeeded.
    // A missing module or a failed run ends here too.
    return 0;
}

// Finds, for each column node, the largest ratio of second-order to first-order displacement and
// the combination that gave it. The work goes in pairs: read the source combination, keep its
// values in the column nodes, read the copy, then divide.
void ResultadosPilares(CModelo& modelo, const std::string& base) {
    // The smallest displacement that counts, from millimetres to the current length unit.
    const int unidade = UnidadeComprimentoAtual;
    // With a minimum of 5 mm, tol is 0.005 in unit 0, 0.5 in unit 1 and 5 otherwise.
    const float tol = modelo.Opcoes.B1B2MinDesl / (unidade == 0 ? 1000.0f : unidade == 1 ? 10.0f : 1.0f);
    CListaPontos& nos = modelo.Geometria.Nos;
    modelo.Pilares.Validar(nos);
    for (int p = 0; p < modelo.Pilares.Count(); ++p) {
        CPilar1& pilar = *modelo.Pilares.Pilar(p);
        for (auto& e : pilar.Nos) {
            // Positions are taken afresh from the model. An entry whose node no longer exists
            // keeps its old coordinates and later reads a displacement of zero.
            if (const CPonto* no = nos.BuscarPorId(e->IdNo)) {
                e->Valor = nos.IndexOf(no);
                e->X = no->X, e->Y = no->Y, e->Z = no->Z;
            }
            // -1 marks a node without a ratio or governing combination. Resetting here clears the
            // values of an earlier run, even if no second-order copy is found below.
            e->Razao = -1.0f;
            e->Combinacao = -1;
        }
        // Orders the nodes from the lowest Z up, which has to follow the coordinate update above.
        // Nodes at equal height keep their relative order.
        std::stable_sort(pilar.Nos.begin(), pilar.Nos.end(),
                         [](const auto& a, const auto& b) { return a->Z < b->Z; });
    }
    CModeloResultados resultados(modelo, base);
    // Reads whatever shape was loaded last, which is why the first-order values are copied into
    // the column nodes before the second LerDiagrama. The sign is dropped: only the size of the
    // movement matters.
    auto deslocamento = [&](const S_NoPilar& e, int k) {
        const CPonto* no = nos.BuscarPorId(e.IdNo);
        return no ? std::fabs(no->Deslocamentos[k]) : 0.0f;
    };
    auto acima = [tol](float d) { return d < tol ? 0.0f : d; };
    const int combinacoes = modelo.Combinacoes.Count();
    for (int j = 0; j < combinacoes; ++j) {
        const S_Combinacao* c = modelo.Combinacao(j);
        // A copy whose source is unknown has nothing to be compared with.
        const int d = c->Origem;
        // Passes over ordinary combinations, sources outside the list and a copy that names itself
        // as its source.
        if (!c->GeradaSegundaOrdem || d < 0 || d >= combinacoes || d == j) continue;
        resultados.LerDiagrama(d, S_Diagrama::Deformada);
        for (int p = 0; p < modelo.Pilares.Count(); ++p)
            for (auto& e : modelo.Pilares.Pilar(p)->Nos) {
                e->DeslocamentoX1 = acima(deslocamento(*e, 0));
                e->DeslocamentoY1 = std::max(deslocamento(*e, 1), tol);
            }
        resultados.LerDiagrama(j, S_Diagrama::Deformada);
        for (int p = 0; p < modelo.Pilares.Count(); ++p) {
            CPilar1& pilar = *modelo.Pilares.Pilar(p);
            for (auto& e : pilar.Nos) {
                e->DeslocamentoX2 = acima(deslocamento(*e, 0));
                e->DeslocamentoY2 = acima(deslocamento(*e, 1));
                const float primeira = pilar.DirecaoB1B2 == 0 ? e->DeslocamentoX1 : e->DeslocamentoY1;
                const float segunda = pilar.DirecaoB1B2 == 0 ? e->DeslocamentoX2 : e->DeslocamentoY2;
                // A first displacement of 0.010 and a second of 0.012 give 1.2. Values near zero
                // give -1 instead, which avoids the division and is rejected by the test below.
                const float r = primeira > 0.00001f && segunda > 0.00001f ? segunda / primeira : -1.0f;
                // The largest ratio over all copies wins; on a tie the earlier copy stays. The
                // index stored is that of the source combination, not of the copy.
                if (r > 0.0f && r > e->Razao) {
                    e->Razao = r;
                    e->Combinacao = d;
                }
            }
        }
    }
}

// The callbacks hold raw pointers, so the view and the library object must outlive their use. The
// model is looked up through the view at each call, so a model replaced later is the one used.
void LigarServicosAnalise(CGfx3D& v, const plat::Biblioteca& biblioteca, void* janela) {
    CGfx3D* vista = &v;
    const plat::Biblioteca* b = &biblioteca;
    v.ServicosAnalise.ObterModuloAnalise = [b] { return ObterModuloAnalise(*b); };
    v.ServicosAnalise.Analisar = [vista, b, janela](std::string_view) {
        return Analisar(*vista, *b, janela);
    };
    v.ServicosAnalise.TestarConsistencia = [vista] { return TestarConsistencia(*vista->Modelo); };
    v.ServicosAnalise.ResultadosPilares = [vista] { ResultadosPilares(*vista->Modelo, BaseResultados(*vista)); };
    v.ComandosPagina[CGfx3D::PaginaDimensionamento] = [vista](const std::string& texto, int) {
        return vista->ComandoDimensionamento(texto);
    };
    v.ComandosPagina[CGfx3D::PaginaResultados] = [vista](const std::string& texto, int) {
        return vista->ComandoResultados(texto);
    };
}

} // namespace analise
