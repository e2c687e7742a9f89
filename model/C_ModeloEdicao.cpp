// Model-level editing: the bars on the clipboard as text records, the merge of coincident
// nodes, the copy of the selection by a vector and the bar lines of the detailing module.
#include "C_ModeloEdicao.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "C_Modelo.h"
#include "Numeros.h"
#include "ServicosShell.h"
#include "Texto.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"

namespace {

constexpr std::string_view MarcaRegistro = "LINE";
constexpr std::string_view ComandoAdicionarLinha = "ADDLINHA";
// Minimum node distance (mm) that replaces a stored one outside what the preferences allow.
constexpr float DistanciaMinimaPadraoMm = 1.0f;
constexpr float DistanciaMinimaMaximaMm = 500.0f;
// The copy by a vector: a node within this (cm) of a moved end is that end, and a vector
// shorter than twice it copies nothing.
constexpr long double FolgaCopiaCm = 0.5L;
// Above this many selected bars the copy shows its progress.
constexpr int LimiteProgressoCopia = 200;

std::int16_t UnidadeComprimento(const OperacaoHost& operacao) {
    int comprimento = UnidadeComprimentoAtual, forca = UnidadeForcaAtual;
    LerUnidadesHost(operacao, comprimento, forca);
    return static_cast<std::int16_t>(comprimento);
}

long double ConverterComprimento(long double valor, std::int16_t de, std::int16_t para) {
    return ConverterUnidadesCod(UNID_SEM_FORCA, de, UNID_SEM_FORCA, para, valor);
}

bool Branco(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The C library's reading of a double: blanks skipped, an optional sign, the number. `pos`
// moves past what was read; a text that is no number reads as 0 and leaves `pos` where it
// was, as does a value that is not finite or does not fit a float (it is read past).
float LerNumero(std::string_view texto, std::size_t& pos) {
    std::size_t i = pos;
    while (i < texto.size() && Branco(texto[i]))
        ++i;
    if (i < texto.size() && texto[i] == '+') {
        ++i;
        if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) return 0.0f;
    }
    double valor = 0;
    const auto [fim, erro] = std::from_chars(texto.data() + i, texto.data() + texto.size(), valor);
    if (fim == texto.data() + i) return 0.0f;
    pos = static_cast<std::size_t>(fim - texto.data());
    if (erro != std::errc() || !std::isfinite(static_cast<float>(valor))) return 0.0f;
    return static_cast<float>(valor);
}

// Every bar at the node is a truss or cable bar (also when no bar is).
bool ApenasTrelicasOuCabos(const CListaLinhas& barras, const CPonto* no) {
    for (CEntidade* e : barras) {
        const auto* b = static_cast<const CLinha*>(e);
        if (b->NoInicial != no && b->NoFinal != no) continue;
        if (b->Tipo != TIPO_TRELICA_ESPACIAL && b->Tipo != TIPO_CABO) return false;
    }
    return true;
}

// What is zero on the kept node and set on the removed one comes over.
void CombinarVinculacao(CPonto& mantido, const CPonto& removido) {
    mantido.TravadoY = mantido.TravadoY || removido.TravadoY;
    mantido.TravadoZ = mantido.TravadoZ || removido.TravadoZ;
    for (int k = 0; k < 6; ++k) {
        if (Iguais(mantido.Restricoes[k], 0) && !Iguais(removido.Restricoes[k], 0))
            mantido.Restricoes[k] = removido.Restricoes[k];
        if (Iguais(mantido.Molas[k], 0) && !Iguais(removido.Molas[k], 0))
            mantido.Molas[k] = removido.Molas[k];
        if (Iguais(mantido.Cedimentos[k], 0) && !Iguais(removido.Cedimentos[k], 0))
            mantido.Cedimentos[k] = removido.Cedimentos[k];
    }
}

bool CargasIguais(const CCConcentrada& a, const CCConcentrada& b) {
    for (int k = 0; k < 3; ++k)
        if (!Iguais(a.F[k], b.F[k]) || !Iguais(a.M[k], b.M[k])) return false;
    return true;
}

// The node loads of `origem` by state (the first load of each state counts), as copies: read
// before any copy writes to a node that is also a source.
using CargasPorEstado = std::map<int, std::unique_ptr<CCConcentrada>>;
CargasPorEstado LerCargasNo(const CListaCConcentradas& lista, const CPonto* origem, int estados) {
    CargasPorEstado cargas;
    for (CEntidade* e : lista) {
        auto* c = static_cast<CCConcentrada*>(e);
        if (c->No != origem || c->Estado < 0 || c->Estado >= estados || cargas.count(c->Estado)) continue;
        auto copia = std::make_unique<CCConcentrada>(false);
        c->CopiarPara(copia.get());
        cargas.emplace(c->Estado, std::move(copia));
    }
    return cargas;
}

// The node loads read from a source copied onto `alvo`, state by state: a state without a
// load at the target gets a copy; one with a load that differs gets the source's components
// added; an equal load stays as it is.
void CopiarCargasNo(CListaCConcentradas& lista, const CargasPorEstado& daOrigem, CPonto* alvo, int estados) {
    std::map<int, CCConcentrada*> doAlvo;
    for (CEntidade* e : lista) {
        auto* c = static_cast<CCConcentrada*>(e);
        if (c->No == alvo && c->Estado >= 0 && c->Estado < estados) doAlvo.try_emplace(c->Estado, c);
    }
    for (const auto& [estado, fonte] : daOrigem) {
        const auto achado = doAlvo.find(estado);
        if (achado == doAlvo.end()) {
            auto* nova = new CCConcentrada(alvo);
            fonte->CopiarPara(nova);
            nova->Estado = estado;
            nova->No = alvo;
            nova->Numero = lista.Add(nova);
        } else if (!CargasIguais(*fonte, *achado->second)) {
            for (int k = 0; k < 3; ++k) {
                achado->second->F[k] += fonte->F[k];
                achado->second->M[k] += fonte->M[k];
            }
        }
    }
}

} // namespace

bool CopiarCargaDistribuida(CListaCDistribuidas& lista, const CCDistribuida& origem, double qi, double qf,
                            int estado, CLinha* barra) {
    if (!barra) return false;
    if (origem.DeForca) return lista.AdicionarForca(qi, qf, origem.Eixo, origem.Forma, estado, barra);
    // A torsion moment handed to AdicionarForca would become a force without a direction.
    for (CEntidade* e : lista) {
        auto* c = static_cast<CCDistribuida*>(e);
        if (c->DeForca || c->Estado != estado || c->Barra != barra) continue;
        c->Qi += qi;
        return true;
    }
    auto* nova = new CCDistribuida();
    nova->Barra = barra;
    nova->DeForca = false;
    nova->Forma = 0;
    nova->Eixo = EIXO_MOMENTO_TORSOR;
    nova->Qi = qi;
    nova->Qf = 0;
    nova->Estado = estado;
    nova->Numero = lista.Add(nova);
    return true;
}

// ---- Clipboard ---------------------------------------------------------------------------------

namespace {

// The six end coordinates of a clipboard record, in the model's length unit: the numbers
// after the record's second tab, in millimetres (a comma is a decimal point, a number that
// cannot be read is 0). The record ends at its line's end.
void LerRegistroBarra(std::string_view registro, std::int16_t unidade, float v[6]) {
    std::string linha(registro.substr(0, registro.find('\n')));
    std::fill(v, v + 6, 0.0f);
    // The word and the bar number come before the second tab; the record's number is not used.
    std::size_t tab = linha.find('\t');
    if (tab != std::string::npos) tab = linha.find('\t', tab + 1);
    if (tab == std::string::npos) return;
    std::string numeros = linha.substr(tab + 1);
    for (char& c : numeros) {
        if (c == ',')
            c = '.';
        else if (c == '\t')
            c = ' ';
    }
    std::size_t pos = 0;
    for (int i = 0; i < 6; ++i)
        v[i] = static_cast<float>(ConverterComprimento(LerNumero(numeros, pos), UNID_MM, unidade));
}

// One record's bar, its nodes looked up in `indice`. A record whose ends fall on one node
// (text that only holds the word, for one) would make a bar without length: it adds
// nothing, not even its node. Answers the bar's position, -1 when none was added.
int AdicionarBarraRegistro(CListaLinhas& barras, CIndiceNos& indice, const float v[6]) {
    bool novo = false;
    CPonto* inicio = indice.BuscarOuAdicionar(v[0], v[1], v[2], &novo);
    if (indice.Buscar(v[3], v[4], v[5]) == inicio) {
        if (novo) indice.LiberarUltimo();
        return -1;
    }
    CPonto* fim = indice.BuscarOuAdicionar(v[3], v[4], v[5]);
    return barras.AdicionarBarraNos(inicio, fim);
}

} // namespace

int CListaLinhas::AdicionarLinhaTexto(std::string_view comando, std::string_view texto) {
    if (comando != ComandoAdicionarLinha || !Pontos) return -1;
    float v[6];
    LerRegistroBarra(texto, UnidadeComprimento(Operacao), v);
    CIndiceNos indice(*Pontos, ToleranciaNos, false);
    return AdicionarBarraRegistro(*this, indice, v);
}

int CModelo::ColarBarrasTexto(std::string_view texto) {
    CListaLinhas& barras = Geometria.Barras;
    if (!barras.Pontos) return 0;
    const std::int16_t unidade = UnidadeComprimento(barras.Operacao);
    // One index for the whole paste, so each record finds its nodes without a scan of the
    // list; a record ends at the next record's mark too, so no text is read twice.
    CIndiceNos indice(*barras.Pontos, ToleranciaNos);
    int adicionadas = 0;
    for (std::size_t pos = texto.find(MarcaRegistro); pos != std::string_view::npos;) {
        const std::size_t proximo = texto.find(MarcaRegistro, pos + 1);
        float v[6];
        LerRegistroBarra(texto.substr(pos, proximo == std::string_view::npos ? proximo : proximo - pos), unidade, v);
        if (AdicionarBarraRegistro(barras, indice, v) >= 0) ++adicionadas;
        pos = proximo;
    }
    return adicionadas;
}

std::string CModelo::TextoBarrasSelecionadas() const {
    const std::int16_t unidade = UnidadeComprimento(Operacao);
    const auto mm = [unidade](float c) {
        return plat::FormatarFloat(static_cast<double>(ConverterComprimento(c, unidade, UNID_MM)), "");
    };
    std::string texto;
    for (CEntidade* e : Geometria.Barras) {
        const auto* b = static_cast<const CLinha*>(e);
        if (!b->Selecionado || !b->NoInicial || !b->NoFinal) continue;
        texto += std::string(MarcaRegistro) + '\t' + std::to_string(b->Numero);
        for (const CPonto* no : {b->NoInicial, b->NoFinal})
            for (const float c : {no->X, no->Y, no->Z})
                texto += '\t' + mm(c);
        texto += "\r\n";
    }
    return texto;
}

void CModelo::ColarBarrasDaAreaTransferencia() {
    // Without a windowing application there is no clipboard to open.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QClipboard* area = QGuiApplication::clipboard();
    if (!area) return;
    const QString texto = area->text();
    if (texto.isEmpty()) return;
    ColarBarrasTexto(plat::QStringParaAnsi(texto));
}

void CModelo::CopiarBarrasParaAreaTransferencia() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QClipboard* area = QGuiApplication::clipboard();
    if (!area) return;
    area->clear();
    const std::string texto = TextoBarrasSelecionadas();
    if (!texto.empty()) area->setText(plat::AnsiParaQString(texto));
}

// ---- Coincident nodes ------------------------------------------------------------------------

void CModelo::UnirNosCoincidentes() {
    CListaPontos& nos = Geometria.Nos;
    CListaLinhas& barras = Geometria.Barras;
    CListaCConcentradas& cargas = Carregamentos.Concentradas;
    barras.Renumerar();
    nos.Renumerar();

    float& minima = Geometria.DistanciaMinimaEntre2Nos;
    if (minima < 0 || minima > DistanciaMinimaMaximaMm) minima = DistanciaMinimaPadraoMm;
    const double distancia =
        static_cast<double>(ConverterComprimento(minima, UNID_MM, UnidadeComprimento(Operacao)));

    bool uniu = false, barrasLiberadas = false;
    // Pairs (i, j), i < j, in list order. A merge never moves the node it keeps, so every
    // pair scanned before it stays apart: the scan goes on from the merged pair, which finds
    // the same pairs as starting again from the first one.
    int i = 0, j = 1;
    while (i < nos.Count()) {
        if (j >= nos.Count()) {
            ++i;
            j = i + 1;
            continue;
        }
        CPonto* a = nos.No(i);
        CPonto* b = nos.No(j);
        if (!(a->Distancia(*b) < distancia)) {
            ++j;
            continue;
        }
        // A node that only truss or cable bars use gives way to the other.
        const bool manterSegundo = ApenasTrelicasOuCabos(barras, a);
        CPonto* mantido = manterSegundo ? b : a;
        CPonto* removido = manterSegundo ? a : b;

        for (CEntidade* e : barras) {
            auto* barra = static_cast<CLinha*>(e);
            if (barra->NoInicial == removido) barra->NoInicial = mantido;
            if (barra->NoFinal == removido) barra->NoFinal = mantido;
        }
        // A bar that joined the two nodes has no length left.
        if (barras.LiberarSe([mantido](CEntidade* e) {
                const auto* barra = static_cast<const CLinha*>(e);
                return barra->NoInicial == mantido && barra->NoFinal == mantido;
            }))
            barrasLiberadas = true;
        for (CEntidade* e : cargas) {
            auto* carga = static_cast<CCConcentrada*>(e);
            if (carga->No == removido) carga->No = mantido;
        }
        CombinarVinculacao(*mantido, *removido);
        EscreverMensagem(Mensagem, "O nó " + std::to_string(removido->Numero + 1) +
                                       " foi substituido pelo nó " + std::to_string(mantido->Numero + 1));

        nos.Liberar(nos.IndexOf(removido));
        nos.Renumerar();
        uniu = true;
        if (manterSegundo) j = i + 1; // node i is gone: the node now at i starts its pairs
    }

    if (barrasLiberadas) {
        Carregamentos.Distribuidas.RemoverOrfas();
        barras.Renumerar();
    }
    if (uniu) {
        // Nothing may keep pointing at a freed node or bar.
        Travamentos.LimparAdjacencia();
        Geometria.Ligacoes.RemoverInvalidas(barras, nos);
    }
    barras.SelecionarNosLivres();
    cargas.Consolidar();
}

// ---- Copy by a vector ------------------------------------------------------------------------

void CModelo::CopiarSelecao(double dx, double dy, double dz) {
    CListaPontos& nos = Geometria.Nos;
    CListaLinhas& barras = Geometria.Barras;
    CListaCConcentradas& concentradas = Carregamentos.Concentradas;
    CListaCDistribuidas& distribuidas = Carregamentos.Distribuidas;

    const float folga =
        static_cast<float>(ConverterComprimento(FolgaCopiaCm, UNID_CM, UnidadeComprimento(Operacao)));
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < 2.0 * folga) return;

    // The sources are the bars selected at the start: a copy that lands on another source
    // deselects it but does not keep it from being copied in its turn.
    std::vector<CLinha*> origens;
    for (CEntidade* e : barras)
        if (e->Selecionado) origens.push_back(static_cast<CLinha*>(e));
    const int distribuidasIniciais = distribuidas.Count();
    const int estados = Carregamentos.NumeroEstados();

    const bool progresso = static_cast<int>(origens.size()) > LimiteProgressoCopia;
    IProgresso& janela = ProgressoAtual();
    if (progresso) janela.Iniciar("Aguarde...", 0);
    const double passo = origens.empty() ? 0.0 : 100.0 / static_cast<double>(origens.size());
    double avanco = 0;

    // Every source node's support and loads are read before any copy writes: a copy along a
    // bar's own axis lands on a node that is itself a source end.
    std::map<const CPonto*, std::unique_ptr<CPonto>> vinculosOrigem;
    std::map<const CPonto*, CargasPorEstado> cargasOrigem;
    for (const CLinha* origem : origens) {
        for (const CPonto* no : {origem->NoInicial, origem->NoFinal}) {
            if (!no || vinculosOrigem.count(no)) continue;
            auto copia = std::make_unique<CPonto>(false);
            no->CopiarVinculacaoPara(*copia);
            vinculosOrigem.emplace(no, std::move(copia));
            cargasOrigem.emplace(no, LerCargasNo(concentradas, no, estados));
        }
    }

    barras.Renumerar();
    nos.Renumerar();
    for (CLinha* origem : origens) {
        avanco += passo;
        if (!origem->NoInicial || !origem->NoFinal) continue;
        const CPonto& ni = *origem->NoInicial;
        const CPonto& nf = *origem->NoFinal;
        const float xi = static_cast<float>(ni.X + dx), yi = static_cast<float>(ni.Y + dy),
                    zi = static_cast<float>(ni.Z + dz);
        const float xf = static_cast<float>(nf.X + dx), yf = static_cast<float>(nf.Y + dy),
                    zf = static_cast<float>(nf.Z + dz);

        CPonto* alvoInicio = nos.BuscarNo(xi, yi, zi, folga);
        CPonto* alvoFim = nos.BuscarNo(xf, yf, zf, folga);
        CLinha* alvo = nullptr;
        if (alvoInicio && alvoFim && alvoInicio != alvoFim)
            alvo = barras.Barra(barras.BuscarPorNos(alvoInicio->Numero, alvoFim->Numero));
        if (!alvo) {
            alvo = barras.Barra(barras.AdicionarBarraCoordenadas(xi, yi, zi, xf, yf, zf));
            if (!alvo) continue;
            alvoInicio = alvo->NoInicial;
            alvoFim = alvo->NoFinal;
        }
        // The ends of the copy are the nodes at the moved ends, also when the bar found there
        // runs the other way.

        origem->CopiarPara(alvo);
        origem->CopiarDimensionamentoPara(*alvo);
        alvo->IdVigaMista = -1;
        alvo->Selecionado = false;
        barras.Renumerar();

        vinculosOrigem.at(&ni)->CopiarVinculacaoPara(*alvoInicio);
        vinculosOrigem.at(&nf)->CopiarVinculacaoPara(*alvoFim);
        nos.Renumerar();

        CopiarCargasNo(concentradas, cargasOrigem.at(&ni), alvoInicio, estados);
        CopiarCargasNo(concentradas, cargasOrigem.at(&nf), alvoFim, estados);

        for (int k = 0; k < distribuidasIniciais; ++k) {
            CCDistribuida* carga = distribuidas.Carga(k);
            carga->Selecionado = false;
            if (carga->Barra == origem)
                CopiarCargaDistribuida(distribuidas, *carga, carga->Qi, carga->Qf, carga->Estado, alvo);
        }
        if (progresso) janela.DefinirGauge(static_cast<int>(avanco));
    }
    if (progresso) janela.Fechar();
}

// ---- Detailing module ------------------------------------------------------------------------

void CModelo::ExportarLinhas2D(plat::ListaTextos& linhas) const {
    // An empty list takes the entries in order; a list that has some gets them replaced.
    const bool vazia = linhas.Count() == 0;
    const auto definir = [&](const std::string& nome, const std::string& valor) {
        if (vazia)
            linhas.Add(nome + "=" + valor);
        else
            linhas.SetValue(nome, valor);
    };
    const auto tela = [](const CPonto* no, bool y) {
        return plat::FormatarFloat(no ? static_cast<double>(y ? no->TelaY : no->TelaX) : 0.0, "");
    };
    const CListaLinhas& barras = Geometria.Barras;
    for (int i = 0; i < barras.Count(); ++i) {
        const CLinha* b = barras.Barra(i);
        const std::string base = "Linha" + std::to_string(i);
        definir(base + "_x0", tela(b->NoInicial, false));
        definir(base + "_y0", tela(b->NoInicial, true));
        definir(base + "_x1", tela(b->NoFinal, false));
        definir(base + "_y1", tela(b->NoFinal, true));
    }
    definir("nLinhas", std::to_string(barras.Count()));
}

// ---- Division ------------------------------------------------------------------------------------

bool CModelo::DividirBarrasSelecionadas(int partes) {
    CListaLinhas& barras = Geometria.Barras;
    CListaCDistribuidas& distribuidas = Carregamentos.Distribuidas;
    bool todas = true;
    const int quantidade = barras.Count();
    for (int i = 0; i < quantidade; ++i) {
        CLinha* barra = barras.Barra(i);
        if (!barra->Selecionado) continue;
        std::vector<CCDistribuida*> cargas;
        for (CEntidade* e : distribuidas)
            if (static_cast<CCDistribuida*>(e)->Barra == barra)
                cargas.push_back(static_cast<CCDistribuida*>(e));
        const std::vector<CLinha*> pecas = barras.DividirBarra(i, partes);
        if (pecas.empty()) {
            todas = todas && partes < 2;
            continue;
        }
        const double n = static_cast<double>(pecas.size());
        for (CCDistribuida* carga : cargas) {
            const double qi = carga->Qi, qf = carga->Qf;
            // A varying load takes at each part's ends its value at that point of the span.
            const bool variavel = carga->DeForca && carga->Forma > 3;
            const auto valor = [&](std::size_t k) {
                return variavel ? qi + (qf - qi) * (double(k) / n) : -1.0;
            };
            for (std::size_t k = 1; k < pecas.size(); ++k) {
                if (!pecas[k]) continue;
                auto* nova = new CCDistribuida();
                nova->Barra = pecas[k];
                nova->DeForca = carga->DeForca;
                nova->Forma = carga->Forma;
                nova->Eixo = carga->Eixo;
                nova->Estado = carga->Estado;
                nova->Qi = variavel ? valor(k) : qi;
                nova->Qf = variavel ? valor(k + 1) : qf;
                std::copy(std::begin(carga->PalavrasReserva), std::end(carga->PalavrasReserva),
                          std::begin(nova->PalavrasReserva));
                nova->Numero = distribuidas.Add(nova);
            }
            if (variavel) carga->Qf = valor(1);
        }
    }
    return todas;
}
