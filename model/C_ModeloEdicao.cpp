// Model-level editing: the bars on the clipboard as text records, the merge of coincident
// nodes, the copy of the selection by a vector and the bar lines of the detailing module.
#include "C_ModeloEdicao.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <iterator>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "AreaTransferencia.h"
#include "C_Ligacao.h"
#include "C_Modelo.h"
#include "Numeros.h"
#include "ServicosShell.h"
#include "Texto.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"
#include "Ui.h"

namespace {

constexpr std::string_view MarcaRegistro = "LINE";
// Minimum node distance (mm) that replaces a stored one outside what the preferences allow.
constexpr float DistanciaMinimaPadraoMm = 1.0f;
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

// The nodes in cells twice the merge distance wide, each under its position at the start:
// two nodes closer than the distance lie in the same or in neighbouring cells, whatever the
// rounding of the division, so a node's close ones are in the 27 cells around it.
class GradeNos {
public:
    // False when cells cannot serve exactly (a distance or a coordinate that is not a
    // finite number, or no distance at all): the pair scan answers then.
    bool Montar(const CListaPontos& nos, double distancia) {
        if (!(distancia > 0) || !std::isfinite(distancia)) return false;
        lado_ = 2.0 * distancia;
        ordem_.reserve(nos.Count());
        for (int i = 0; i < nos.Count(); ++i) {
            CPonto* no = nos.No(i);
            Chave chave;
            if (!ChaveDe(*no, chave)) return false;
            celulas_[chave].push_back(i);
            ordem_.push_back(no);
        }
        return true;
    }
    const std::vector<CPonto*>& Ordem() const { return ordem_; }
    // The earliest live node after `i` closer to it than the distance, -1 when none.
    int Proximo(int i, double distancia, const std::vector<char>& vivo) const {
        const CPonto& a = *ordem_[i];
        Chave centro{}; // Montar refused non-finite nodes: ChaveDe fills it
        ChaveDe(a, centro);
        int melhor = -1;
        for (std::int64_t di = -1; di <= 1; ++di)
            for (std::int64_t dj = -1; dj <= 1; ++dj)
                for (std::int64_t dk = -1; dk <= 1; ++dk) {
                    const auto celula = celulas_.find({centro.i + di, centro.j + dj, centro.k + dk});
                    if (celula == celulas_.end()) continue;
                    for (const int j : celula->second)
                        if (j > i && vivo[j] && (melhor < 0 || j < melhor) &&
                            a.Distancia(*ordem_[j]) < distancia)
                            melhor = j;
                }
        return melhor;
    }

private:
    struct Chave {
        std::int64_t i, j, k;
        bool operator==(const Chave&) const = default;
    };
    struct Espalhar {
        std::size_t operator()(const Chave& c) const {
            std::uint64_t h = static_cast<std::uint64_t>(c.i) * 0x9E3779B97F4A7C15ull;
            h ^= static_cast<std::uint64_t>(c.j) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
            h ^= static_cast<std::uint64_t>(c.k) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
            return static_cast<std::size_t>(h);
        }
    };
    bool ChaveDe(const CPonto& no, Chave& chave) const {
        if (!std::isfinite(no.X) || !std::isfinite(no.Y) || !std::isfinite(no.Z)) return false;
        // Clamping keeps neighbours neighbours and the cast defined far out.
        const auto celula = [this](float v) {
            constexpr double limite = 1e18;
            return static_cast<std::int64_t>(std::clamp(std::floor(double(v) / lado_), -limite, limite));
        };
        chave = Chave{celula(no.X), celula(no.Y), celula(no.Z)};
        return true;
    }

    double lado_ = 1.0;
    std::vector<CPonto*> ordem_;
    std::unordered_map<Chave, std::vector<int>, Espalhar> celulas_;
};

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

// The bar ends, node loads and support data of `removido` go to `mantido`.
void TransferirNo(CListaLinhas& barras, CListaCConcentradas& cargas, CPonto& mantido,
                  const CPonto& removido) {
    for (CEntidade* e : barras) {
        auto* barra = static_cast<CLinha*>(e);
        if (barra->NoInicial == &removido) barra->NoInicial = &mantido;
        if (barra->NoFinal == &removido) barra->NoFinal = &mantido;
    }
    for (CEntidade* e : cargas) {
        auto* carga = static_cast<CCConcentrada*>(e);
        if (carga->No == &removido) carga->No = &mantido;
    }
    CombinarVinculacao(mantido, removido);
}

int BarrasNoNo(const CListaLinhas& barras, const CPonto* no) {
    int n = 0;
    for (CEntidade* e : barras) {
        const auto* b = static_cast<const CLinha*>(e);
        n += (b->NoInicial == no) + (b->NoFinal == no);
    }
    return n;
}

bool CargasIguais(const CCConcentrada& a, const CCConcentrada& b) {
    for (int k = 0; k < 3; ++k)
        if (!Iguais(a.F[k], b.F[k]) || !Iguais(a.M[k], b.M[k])) return false;
    return true;
}

// A source node's loads by state (the first load of each state counts), as copies: read
// before any copy writes to a node that is also a source.
using CargasPorEstado = std::map<int, std::unique_ptr<CCConcentrada>>;

// The node loads read from a source copied onto `alvo`, state by state: a state without a
// load at the target gets a copy; one with a load that differs gets the source's components
// added; an equal load stays as it is. `doAlvo` holds the target's loads by state and
// receives the new ones.
void CopiarCargasNo(CListaCConcentradas& lista, const CargasPorEstado& daOrigem, CPonto* alvo,
                    std::map<int, CCConcentrada*>& doAlvo) {
    for (const auto& [estado, fonte] : daOrigem) {
        const auto achado = doAlvo.find(estado);
        if (achado == doAlvo.end()) {
            auto* nova = new CCConcentrada(alvo);
            fonte->CopiarPara(nova);
            nova->Estado = estado;
            nova->No = alvo;
            nova->Numero = lista.Add(nova);
            doAlvo.emplace(estado, nova);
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
                            int estado, CLinha* barra, std::vector<CCDistribuida*>* daBarra) {
    return CopiarCargaDistribuida(lista, origem.DeForca, origem.Eixo, origem.Forma, qi, qf, estado, barra,
                                  daBarra);
}

bool CopiarCargaDistribuida(CListaCDistribuidas& lista, bool deForca, int eixo, int forma, double qi,
                            double qf, int estado, CLinha* barra, std::vector<CCDistribuida*>* daBarra) {
    if (!barra) return false;
    std::vector<CCDistribuida*> daLista;
    if (!daBarra) {
        daLista = lista.DaBarra(barra);
        daBarra = &daLista;
    }
    const int antes = lista.Count();
    bool r = true;
    if (deForca)
        r = lista.AdicionarForca(qi, qf, eixo, forma, estado, barra, *daBarra);
    else // a torsion moment handed to AdicionarForca would become a force without a direction
        lista.AdicionarMomento(qi, barra, false, estado, *daBarra);
    if (lista.Count() > antes) daBarra->push_back(lista.Carga(lista.Count() - 1));
    return r;
}

// ---- Clipboard ---------------------------------------------------------------------------------

namespace {

// A coordinate of a record, the whole field: [sign] digits [. digits] [exponent], as the copy
// writes it. No "inf", "nan" or hexadecimal form, nor a value past a double's range.
std::optional<double> LerCoordenada(std::string_view t) {
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-') return std::nullopt;
    }
    const std::size_t inicio = !t.empty() && t.front() == '-' ? 1 : 0;
    if (inicio >= t.size() || !(std::isdigit(static_cast<unsigned char>(t[inicio])) || t[inicio] == '.'))
        return std::nullopt;
    double valor = 0;
    const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), valor);
    if (erro != std::errc() || fim != t.data() + t.size()) return std::nullopt;
    return valor;
}

// The six end coordinates of a clipboard record, in the model's length unit, or why the record
// cannot be read. After the record's second tab (the word and the bar number come before it) its
// line holds six numbers in millimetres, a comma counting as a decimal point and a tab as a blank.
// A number that is no number, or none a float holds, a missing or extra one, or a control
// character would put a node where nobody drew it: the record is refused, never read as 0.
// Text where the word is not followed by a tab is no record: it leaves the six at 0, on one node.
std::string LerRegistroBarra(std::string_view registro, std::int16_t unidade, float v[6]) {
    std::fill(v, v + 6, 0.0f);
    std::string_view linha = registro.substr(0, registro.find('\n'));
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    if (linha.size() <= MarcaRegistro.size() || linha[MarcaRegistro.size()] != '\t') return {};
    const std::string_view corpo = linha.substr(MarcaRegistro.size() + 1);
    for (const char c : corpo) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7F) return "tem um caractere de controle";
    }
    const std::size_t tab = corpo.find('\t');
    if (tab == std::string_view::npos) return "não tem as coordenadas da barra";
    // The fields between blanks (a tab is one), read in place: a paste of thousands of records
    // copies nothing but a field with a decimal comma.
    const std::string_view numeros = corpo.substr(tab + 1);
    const auto branco = [](char c) { return c == ' ' || c == '\t'; };
    int campos = 0;
    for (std::size_t pos = 0;; ++campos) {
        while (pos < numeros.size() && branco(numeros[pos]))
            ++pos;
        if (pos == numeros.size()) break;
        std::size_t fim = pos;
        while (fim < numeros.size() && !branco(numeros[fim]))
            ++fim;
        if (campos < 6) {
            const std::string_view campo = numeros.substr(pos, fim - pos);
            std::string comPonto;
            if (campo.find(',') != std::string_view::npos) {
                comPonto = campo;
                std::replace(comPonto.begin(), comPonto.end(), ',', '.');
            }
            const std::optional<double> lido = LerCoordenada(comPonto.empty() ? campo : comPonto);
            if (!lido) return "tem a coordenada \"" + std::string(campo) + "\", que não é um número";
            const auto f = static_cast<float>(*lido);
            if (!std::isfinite(f) || (*lido != 0 && f == 0))
                return "tem a coordenada \"" + std::string(campo) + "\", fora dos limites do modelo";
            v[campos] = static_cast<float>(ConverterComprimento(f, UNID_MM, unidade));
        }
        pos = fim;
    }
    if (campos != 6) {
        std::fill(v, v + 6, 0.0f);
        return "tem " + std::to_string(campos) + " coordenadas em vez de 6";
    }
    return {};
}

// Every record of a clipboard text, or why one cannot be read, naming its line (from 1).
std::string LerRegistrosBarras(std::string_view texto, std::int16_t unidade,
                               std::vector<std::array<float, 6>>& registros) {
    for (std::size_t pos = texto.find(MarcaRegistro); pos != std::string_view::npos;) {
        const std::size_t proximo = texto.find(MarcaRegistro, pos + 1);
        std::array<float, 6>& v = registros.emplace_back();
        const std::string recusa =
            LerRegistroBarra(texto.substr(pos, proximo == std::string_view::npos ? proximo : proximo - pos),
                             unidade, v.data());
        if (!recusa.empty()) {
            const auto linha =
                1 + std::count(texto.begin(), texto.begin() + static_cast<std::ptrdiff_t>(pos), '\n');
            return "Nada foi colado: a linha " + std::to_string(linha) + " da área de transferência " +
                   recusa + ".";
        }
        pos = proximo;
    }
    return {};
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

namespace {

// The paste with its check; `adicionadas` counts the bars added.
std::string Colar(CModelo& modelo, std::string_view texto, const std::function<void()>& antes,
                  int& adicionadas) {
    adicionadas = 0;
    CListaLinhas& barras = modelo.Geometria.Barras;
    if (!barras.Pontos) return {};
    // Every record is read before the first bar is added: a refused one leaves the model whole.
    std::vector<std::array<float, 6>> registros;
    if (std::string recusa = LerRegistrosBarras(texto, UnidadeComprimento(barras.Operacao), registros);
        !recusa.empty())
        return recusa;
    if (antes) antes();
    // One index for the whole paste, so each record finds its nodes without a scan of the
    // list; a record ends at the next record's mark too, so no text is read twice.
    CIndiceNos indice(*barras.Pontos, ToleranciaNos);
    for (const std::array<float, 6>& v : registros)
        if (AdicionarBarraRegistro(barras, indice, v.data()) >= 0) ++adicionadas;
    return {};
}

} // namespace

std::string ColarBarrasVerificadas(CModelo& modelo, std::string_view texto,
                                   const std::function<void()>& antes) {
    int adicionadas = 0;
    return Colar(modelo, texto, antes, adicionadas);
}

int CModelo::ColarBarrasTexto(std::string_view texto) {
    int adicionadas = 0;
    Colar(*this, texto, {}, adicionadas);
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
    const std::string texto = plat::AreaTransferencia().Texto();
    if (texto.empty()) return;
    ColarBarrasTexto(texto);
}

void CModelo::CopiarBarrasParaAreaTransferencia() {
    plat::AreaTransferencia().DefinirTexto(TextoBarrasSelecionadas());
}

// ---- Coincident nodes ------------------------------------------------------------------------

void CModelo::UnirNosCoincidentes() {
    CListaPontos& nos = Geometria.Nos;
    CListaLinhas& barras = Geometria.Barras;
    CListaCConcentradas& cargas = Carregamentos.Concentradas;
    barras.Renumerar();
    nos.Renumerar();

    float& minima = Geometria.DistanciaMinimaEntre2Nos;
    if (minima < 0 || minima > CGeometria::DistanciaMinimaMaximaMm) minima = DistanciaMinimaPadraoMm;
    const double distancia =
        static_cast<double>(ConverterComprimento(minima, UNID_MM, UnidadeComprimento(Operacao)));

    bool uniu = false, barrasLiberadas = false;
    // Merges the pair and answers whether the first node is the one that went.
    const auto unir = [&](CPonto* a, CPonto* b) {
        // A node that only truss or cable bars use gives way to the other.
        const bool manterSegundo = ApenasTrelicasOuCabos(barras, a);
        CPonto* mantido = manterSegundo ? b : a;
        CPonto* removido = manterSegundo ? a : b;

        TransferirNo(barras, cargas, *mantido, *removido);
        // A bar that joined the two nodes has no length left.
        if (barras.LiberarSe([mantido](CEntidade* e) {
                const auto* barra = static_cast<const CLinha*>(e);
                return barra->NoInicial == mantido && barra->NoFinal == mantido;
            }))
            barrasLiberadas = true;
        EscreverMensagem(Mensagem, "O nó " + std::to_string(removido->Numero + 1) +
                                       " foi substituido pelo nó " + std::to_string(mantido->Numero + 1));

        nos.Liberar(nos.IndexOf(removido));
        nos.Renumerar();
        uniu = true;
        return manterSegundo;
    };

    // Pairs (i, j), i < j, in list order. A merge never moves the node it keeps, so every
    // pair scanned before it stays apart: the scan goes on from the merged pair, which finds
    // the same pairs as starting again from the first one. So node i merges, in turn, with
    // the earliest later node within the distance; the cells only spare reading the far ones.
    GradeNos grade;
    if (grade.Montar(nos, distancia)) {
        const std::vector<CPonto*> ordem = grade.Ordem();
        std::vector<char> vivo(ordem.size(), 1);
        for (int i = 0; i < int(ordem.size()); ++i) {
            CPonto* a = ordem[i];
            while (vivo[i]) {
                const int j = grade.Proximo(i, distancia, vivo);
                if (j < 0) break;
                const bool foiPrimeiro = unir(a, ordem[j]);
                vivo[foiPrimeiro ? i : j] = 0;
            }
        }
    } else {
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
            if (unir(a, b)) j = i + 1; // node i is gone: the node now at i starts its pairs
        }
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

void CModelo::UnirExtremidadesSelecionadas() {
    CListaPontos& nos = Geometria.Nos;
    CListaLinhas& barras = Geometria.Barras;
    CListaCConcentradas& cargas = Carregamentos.Concentradas;
    bool uniu = false;
    // Bars are read live: a chain of short bars collapses onto one node, bar by bar.
    for (CEntidade* e : barras) {
        auto* barra = static_cast<CLinha*>(e);
        if (!barra->Selecionado || !barra->NoInicial || !barra->NoFinal || barra->NoInicial == barra->NoFinal)
            continue;
        CPonto* a = barra->NoInicial;
        CPonto* b = barra->NoFinal;
        // The node more of the structure hangs on stays where it is; on a tie, as coincident
        // nodes are merged.
        const int usoA = BarrasNoNo(barras, a), usoB = BarrasNoNo(barras, b);
        const bool manterFinal = usoB > usoA || (usoA == usoB && ApenasTrelicasOuCabos(barras, a));
        CPonto* mantido = manterFinal ? b : a;
        CPonto* removido = manterFinal ? a : b;
        TransferirNo(barras, cargas, *mantido, *removido);
        nos.Liberar(nos.IndexOf(removido));
        uniu = true;
    }
    if (!uniu) return;
    nos.Renumerar();
    Travamentos.LimparAdjacencia();
    Geometria.Ligacoes.RemoverInvalidas(barras, nos);
    cargas.Consolidar();
}

// ---- Copy by a vector ------------------------------------------------------------------------

namespace {

// The distributed loads present at the start, by the place of their bar, counted into one array
// (the loads of place n are cargas_[inicio_[n] .. inicio_[n + 1]), in list order). Bars and
// loads added later are appended, so a bar that was there keeps its place, and a place with its
// pointer tells it from a new bar without a table of the whole model. The bars are renumbered.
class CargasIniciais {
public:
    CargasIniciais(const CListaLinhas& barras, const CListaCDistribuidas& distribuidas)
        : barras_(barras), lugares_(barras.Count()), inicio_(static_cast<std::size_t>(lugares_) + 1, 0) {
        const int quantas = distribuidas.Count();
        for (int k = 0; k < quantas; ++k)
            if (const int n = Lugar(distribuidas.Carga(k)->Barra); n >= 0) ++inicio_[n + 1];
        for (int n = 0; n < lugares_; ++n)
            inicio_[n + 1] += inicio_[n];
        cargas_.resize(static_cast<std::size_t>(inicio_[lugares_]));
        std::vector<int> proxima(inicio_.begin(), inicio_.end() - 1);
        for (int k = 0; k < quantas; ++k) {
            CCDistribuida* carga = distribuidas.Carga(k);
            if (const int n = Lugar(carga->Barra); n >= 0) cargas_[proxima[n]++] = carga;
        }
    }
    // The bar's place at the start; -1 for a bar added since (or none).
    int Lugar(const CLinha* b) const {
        const bool inicial = b && b->Numero >= 0 && b->Numero < lugares_ && barras_.Barra(b->Numero) == b;
        return inicial ? b->Numero : -1;
    }
    // The loads the bar had at the start; none for a bar added since.
    std::span<CCDistribuida* const> Da(const CLinha* b) const {
        const int n = Lugar(b);
        if (n < 0) return {};
        return {cargas_.data() + inicio_[n], cargas_.data() + inicio_[n + 1]};
    }

private:
    const CListaLinhas& barras_;
    int lugares_;
    std::vector<int> inicio_;
    std::vector<CCDistribuida*> cargas_;
};

} // namespace

namespace {

// What the copy reads of the nodes before it writes any: each source end's support and node
// loads, as copies, and every node's loads as they stand (the first of each state in list
// order), which the copy's own loads then keep current.
struct NosDasOrigens {
    std::map<const CPonto*, std::unique_ptr<CPonto>> vinculos;
    std::unordered_map<const CPonto*, CargasPorEstado> cargas;
    std::unordered_map<const CPonto*, std::map<int, CCConcentrada*>> cargasNos;
};

// A copy along a bar's own axis lands on a node that is itself a source end: its support and
// loads are read before anything changes.
NosDasOrigens LerNosDasOrigens(const std::vector<CLinha*>& origens, const CListaCConcentradas& concentradas,
                               int estados) {
    NosDasOrigens r;
    for (const CLinha* origem : origens) {
        for (const CPonto* no : {origem->NoInicial, origem->NoFinal}) {
            if (!no || r.vinculos.count(no)) continue;
            auto copia = std::make_unique<CPonto>(false);
            no->CopiarVinculacaoPara(*copia);
            r.vinculos.emplace(no, std::move(copia));
        }
    }
    for (CEntidade* e : concentradas) {
        auto* c = static_cast<CCConcentrada*>(e);
        if (c->Estado < 0 || c->Estado >= estados) continue;
        r.cargasNos[c->No].try_emplace(c->Estado, c);
        if (!r.vinculos.count(c->No) || r.cargas[c->No].count(c->Estado)) continue;
        auto copia = std::make_unique<CCConcentrada>(false);
        c->CopiarPara(copia.get());
        r.cargas[c->No].emplace(c->Estado, std::move(copia));
    }
    return r;
}

// Only a bar between two nodes that the search finds at moved ends can be a copy's target.
// The search answers a node that was there before the copy, or one the copy added (never
// another old node), so the table starts with the bars between the old nodes found now: the
// first bar of each node pair.
std::unordered_map<ParNos, CLinha*, EspalharParNos>
BarrasNasImagens(const CListaLinhas& barras, const std::vector<CLinha*>& origens, CIndiceNos& indice,
                 const STransformacao& deslocamento, float folga) {
    std::unordered_set<const CPonto*> achados;
    for (const CLinha* origem : origens) {
        if (!origem->NoInicial || !origem->NoFinal) continue;
        for (const CPonto* no : {origem->NoInicial, origem->NoFinal}) {
            const auto [x, y, z] = deslocamento.Imagem(no->X, no->Y, no->Z);
            if (const CPonto* achado = indice.Buscar(x, y, z, folga)) achados.insert(achado);
        }
    }
    std::unordered_map<ParNos, CLinha*, EspalharParNos> pares;
    if (!achados.empty())
        for (CEntidade* e : barras) {
            auto* l = static_cast<CLinha*>(e);
            if (l->NoInicial && l->NoFinal && achados.count(l->NoInicial) && achados.count(l->NoFinal))
                pares.emplace(ParDeNos(l->NoInicial, l->NoFinal), l);
        }
    return pares;
}

} // namespace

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

    const bool progresso = static_cast<int>(origens.size()) > LimiteProgressoCopia;
    IProgresso& janela = ProgressoAtual();
    if (progresso) janela.Iniciar("Aguarde...", 0);
    const double passo = origens.empty() ? 0.0 : 100.0 / static_cast<double>(origens.size());
    double avanco = 0;

    NosDasOrigens deNos = LerNosDasOrigens(origens, concentradas, Carregamentos.NumeroEstados());
    auto& [vinculosOrigem, cargasOrigem, cargasNos] = deNos;
    barras.Renumerar();
    nos.Renumerar();
    // Bars and nodes present at the start keep their places (copies are appended), so a place
    // and its pointer tell them apart without a table of the whole model.
    const int nosIniciais = nos.Count();
    // A node that was there before the copy keeps its own support: copying a storey's columns
    // up must not fix the tops of the columns below.
    const auto existente = [&](const CPonto* no) {
        return no->Numero >= 0 && no->Numero < nosIniciais && nos.No(no->Numero) == no;
    };
    // The distributed loads present at the start; the loads of a target bar, kept current by
    // the copy's own loads, are gathered on its first use.
    const CargasIniciais iniciais(barras, distribuidas);
    std::unordered_map<const CLinha*, std::vector<CCDistribuida*>> distribuidasDa;
    // Nodes by cells wide enough for both searches, and the first bar of each node pair: each
    // copy costs the same whatever the size of the model. New nodes and bars are numbered by
    // their place as they come.
    CIndiceNos indice(nos, std::max(folga, ToleranciaNos), origens.size() > 1);
    const STransformacao deslocamento = STransformacao::Translacao(dx, dy, dz);
    // The table grows by the bars the copy adds.
    std::unordered_map<ParNos, CLinha*, EspalharParNos> pares =
        BarrasNasImagens(barras, origens, indice, deslocamento, folga);
    bool cargasDesmarcadas = false;
    for (CLinha* origem : origens) {
        avanco += passo;
        if (!origem->NoInicial || !origem->NoFinal) continue;
        const CPonto& ni = *origem->NoInicial;
        const CPonto& nf = *origem->NoFinal;
        const auto [xi, yi, zi] = deslocamento.Imagem(ni.X, ni.Y, ni.Z);
        const auto [xf, yf, zf] = deslocamento.Imagem(nf.X, nf.Y, nf.Z);

        CPonto* alvoInicio = indice.Buscar(xi, yi, zi, folga);
        CPonto* alvoFim = indice.Buscar(xf, yf, zf, folga);
        CLinha* alvo = nullptr;
        if (alvoInicio && alvoFim && alvoInicio != alvoFim) {
            const auto par = pares.find(ParDeNos(alvoInicio, alvoFim));
            if (par != pares.end()) alvo = par->second;
        }
        if (!alvo) {
            // A new bar whose ends are found or added within the node tolerance.
            alvoInicio = indice.BuscarOuAdicionar(xi, yi, zi, ToleranciaNos);
            alvoFim = indice.BuscarOuAdicionar(xf, yf, zf, ToleranciaNos);
            alvo = barras.Barra(barras.AdicionarBarraNos(alvoInicio, alvoFim));
            if (!alvo) continue;
            pares.emplace(ParDeNos(alvoInicio, alvoFim), alvo);
        }
        // The ends of the copy are the nodes at the moved ends, also when the bar found there
        // runs the other way.

        const int numero = alvo->Numero; // the copy takes the source's number too
        origem->CopiarPara(alvo);
        origem->CopiarDimensionamentoPara(*alvo);
        alvo->Numero = numero;
        alvo->IdVigaMista = -1;
        alvo->Selecionado = false;

        if (!existente(alvoInicio)) vinculosOrigem.at(&ni)->CopiarVinculacaoPara(*alvoInicio);
        if (!existente(alvoFim)) vinculosOrigem.at(&nf)->CopiarVinculacaoPara(*alvoFim);

        CopiarCargasNo(concentradas, cargasOrigem[&ni], alvoInicio, cargasNos[alvoInicio]);
        CopiarCargasNo(concentradas, cargasOrigem[&nf], alvoFim, cargasNos[alvoFim]);

        if (!cargasDesmarcadas) {
            for (int k = 0; k < distribuidasIniciais; ++k)
                distribuidas.Carga(k)->Selecionado = false;
            cargasDesmarcadas = true;
        }
        if (const auto daOrigem = iniciais.Da(origem); !daOrigem.empty()) {
            auto [lugar, novo] = distribuidasDa.try_emplace(alvo);
            if (novo) {
                const auto doAlvoInicial = iniciais.Da(alvo);
                lugar->second.assign(doAlvoInicial.begin(), doAlvoInicial.end());
            }
            std::vector<CCDistribuida*>& doAlvo = lugar->second;
            for (const CCDistribuida* carga : daOrigem)
                CopiarCargaDistribuida(distribuidas, *carga, carga->Qi, carga->Qf, carga->Estado, alvo,
                                       &doAlvo);
        }
        if (progresso) janela.DefinirGauge(static_cast<int>(avanco));
    }
    barras.Renumerar();
    nos.Renumerar();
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

namespace {

// A copy of the distributed load on another bar with its own end values.
CCDistribuida* CopiarCargaParaBarra(CListaCDistribuidas& lista, const CCDistribuida& origem, CLinha* barra,
                                    double qi, double qf) {
    auto* nova = new CCDistribuida();
    nova->Barra = barra;
    nova->DeForca = origem.DeForca;
    nova->Forma = origem.Forma;
    nova->Eixo = origem.Eixo;
    nova->Estado = origem.Estado;
    nova->Qi = qi;
    nova->Qf = qf;
    std::copy(std::begin(origem.PalavrasReserva), std::end(origem.PalavrasReserva),
              std::begin(nova->PalavrasReserva));
    nova->Numero = lista.Add(nova);
    return nova;
}

bool CargaVariavel(const CCDistribuida& carga) {
    return carga.DeForca && carga.Forma > 3;
}

} // namespace

bool CModelo::DividirBarrasSelecionadas(int partes) {
    CListaLinhas& barras = Geometria.Barras;
    CListaCDistribuidas& distribuidas = Carregamentos.Distribuidas;
    // Each bar's loads in list order, kept as loads are copied (a part may be a later
    // selected bar, which then divides the loads it took too). The loads present at the start
    // are counted by their bar's place into one array; a bar's own list is made on its first
    // use only, so dividing one bar makes no table of every bar.
    barras.Renumerar();
    const CargasIniciais iniciais(barras, distribuidas);
    std::unordered_map<const CLinha*, std::vector<CCDistribuida*>> cargasDe;
    const auto cargasDaBarra = [&](const CLinha* b) -> std::vector<CCDistribuida*>& {
        auto [lugar, novo] = cargasDe.try_emplace(b);
        if (novo) {
            const auto suas = iniciais.Da(b);
            lugar->second.assign(suas.begin(), suas.end());
        }
        return lugar->second;
    };
    SlotsLigacoes slots = IndexarSlotsLigacoes();
    return barras.DividirSelecionadas(partes, [&](CLinha& barra, const std::vector<CLinha*>& pecas) {
        const std::vector<CCDistribuida*> cargas = cargasDaBarra(&barra);
        SeguirPecas(barra, pecas, slots);
        const double n = static_cast<double>(pecas.size());
        for (CCDistribuida* carga : cargas) {
            const double qi = carga->Qi, qf = carga->Qf;
            // A varying load takes at each part's ends its value at that point of the span.
            const bool variavel = CargaVariavel(*carga);
            const auto valor = [&](std::size_t k) {
                return variavel ? qi + (qf - qi) * (double(k) / n) : -1.0;
            };
            for (std::size_t k = 1; k < pecas.size(); ++k)
                if (pecas[k]) {
                    std::vector<CCDistribuida*>& daPeca = cargasDaBarra(pecas[k]);
                    daPeca.push_back(CopiarCargaParaBarra(distribuidas, *carga, pecas[k],
                                                          variavel ? valor(k) : qi,
                                                          variavel ? valor(k + 1) : qf));
                }
            if (variavel) carga->Qf = valor(1);
        }
    });
}

// ---- Splitting bars and reconnecting bar ends -------------------------------------------------

CLinha* CModelo::PartirBarra(CLinha& barra, CPonto* no, bool novaNoFim) {
    CListaLinhas& barras = Geometria.Barras;
    CPonto* inicio = barra.NoInicial;
    CPonto* fim = barra.NoFinal;
    if (!no || !inicio || !fim || no == inicio || no == fim) return nullptr;
    const double comprimento = barra.Comprimento();
    if (!(comprimento > 0)) return nullptr;
    // Where the node falls along the bar, from its start: the varying loads take their value there.
    const double t = std::clamp(double(inicio->Distancia(*no)) / comprimento, 0.0, 1.0);

    CLinha* nova =
        barras.Barra(novaNoFim ? barras.AdicionarBarraNos(no, fim) : barras.AdicionarBarraNos(inicio, no));
    if (!nova) return nullptr;
    const std::int32_t posicao = nova->Numero;
    barra.CopiarPara(nova);
    nova->Numero = posicao;
    nova->Selecionado = false;
    CLinha& primeira = novaNoFim ? barra : *nova;
    CLinha& segunda = novaNoFim ? *nova : barra;
    if (novaNoFim)
        barra.DefinirNos(inicio, no);
    else
        barra.DefinirNos(no, fim);
    // The releases and semi-rigid factors stay at the bar's outer ends: the new joint is rigid.
    std::fill(primeira.Liberacoes + 6, primeira.Liberacoes + 12, false);
    std::fill(segunda.Liberacoes, segunda.Liberacoes + 6, false);
    primeira.SemiRigidezFinal = 0.0f;
    segunda.SemiRigidezInicial = 0.0f;

    CListaCDistribuidas& distribuidas = Carregamentos.Distribuidas;
    std::vector<CCDistribuida*> cargas;
    for (CEntidade* e : distribuidas)
        if (static_cast<CCDistribuida*>(e)->Barra == &barra) cargas.push_back(static_cast<CCDistribuida*>(e));
    for (CCDistribuida* carga : cargas) {
        const double qi = carga->Qi, qf = carga->Qf;
        if (!CargaVariavel(*carga)) {
            CopiarCargaParaBarra(distribuidas, *carga, nova, qi, qf);
            continue;
        }
        const double meio = qi + (qf - qi) * t;
        if (novaNoFim) {
            carga->Qf = meio;
            CopiarCargaParaBarra(distribuidas, *carga, nova, meio, qf);
        } else {
            carga->Qi = meio;
            CopiarCargaParaBarra(distribuidas, *carga, nova, qi, meio);
        }
    }
    SlotsLigacoes slots = IndexarSlotsLigacoes();
    SeguirPecas(barra, {&barra, nova}, slots);
    barras.Renumerar();
    return nova;
}

CModelo::SlotsLigacoes CModelo::IndexarSlotsLigacoes() const {
    SlotsLigacoes slots;
    for (CEntidade* e : Geometria.Ligacoes) {
        auto* l = static_cast<CLigacao*>(e);
        for (int k = 0; k < CLigacao::MaximoBarras; ++k)
            if (l->Barras[k]) slots[l->Barras[k]].emplace_back(l, k);
    }
    return slots;
}

void CModelo::SeguirPecas(const CLinha& barra, const std::vector<CLinha*>& pecas, SlotsLigacoes& slots) {
    for (CLinha* p : pecas)
        if (p) {
            p->IdCombinada = barra.IdCombinada;
            p->MarcaCombinada = barra.MarcaCombinada;
        }
    const auto toca = [](const CLinha& b, const CPonto* no) { return b.NoInicial == no || b.NoFinal == no; };
    const auto achados = slots.find(&barra);
    if (achados == slots.end()) return;
    std::vector<std::pair<CLigacao*, int>> ficam;
    for (const auto& [l, k] : achados->second) {
        CLinha* destino = nullptr;
        if (l->NoCentral && !toca(barra, l->NoCentral) && l->Barras[k] == &barra)
            for (CLinha* p : pecas)
                if (p && toca(*p, l->NoCentral)) {
                    destino = p;
                    break;
                }
        if (!destino || destino == &barra) {
            ficam.emplace_back(l, k);
            continue;
        }
        l->Barras[k] = destino;
        slots[destino].emplace_back(l, k);
    }
    // The map may have grown: look the bar up again.
    slots[&barra] = std::move(ficam);
}

void CModelo::LigarExtremidade(CLinha& barra, bool inicio, CPonto* no) {
    CPonto* antigo = inicio ? barra.NoInicial : barra.NoFinal;
    if (!no || antigo == no) return;
    if (inicio)
        barra.DefinirNos(no, barra.NoFinal);
    else
        barra.DefinirNos(barra.NoInicial, no);
    if (!antigo) return;
    for (const CEntidade* e : Geometria.Barras) {
        const auto* b = static_cast<const CLinha*>(e);
        if (b->NoInicial == antigo || b->NoFinal == antigo) return;
    }
    // The end was the node's last bar: its support and loads go with the end.
    CombinarVinculacao(*no, *antigo);
    for (CEntidade* e : Carregamentos.Concentradas) {
        auto* carga = static_cast<CCConcentrada*>(e);
        if (carga->No == antigo) carga->No = no;
    }
    Carregamentos.Concentradas.Consolidar();
}

// ---- Joining collinear bars ------------------------------------------------------------------

namespace {

// A distributed load as read before the join.
struct CargaPeca {
    std::int32_t Estado, Eixo, Forma;
    bool DeForca;
    double Qi, Qf;
    std::array<std::int32_t, 8> Reserva;
};

// One bar of the chain, read before the join: where its ends lie along the chain, its ends'
// releases, its properties and its loads.
struct PecaCadeia {
    double Inicio = 0, Fim = 0;
    std::unique_ptr<CLinha> Propriedades;
    std::vector<CargaPeca> Cargas;
    double Menor() const { return std::min(Inicio, Fim); }
    double Maior() const { return std::max(Inicio, Fim); }
    bool Invertida() const { return Fim < Inicio; }
};

// What one stretch of the joined chain becomes: the properties of its first bar in list
// order, the releases of its two outer ends and its loads.
struct PlanoTrecho {
    CLinha* Propriedades = nullptr;
    bool Liberacoes[12] = {};
    float SemiInicial = 0, SemiFinal = 0;
    std::vector<CargaPeca> Cargas;
};

bool Proximos(double a, double b, double escala) {
    return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b), escala});
}

// The loads of the pieces as loads of the stretch [a, b]. False when a load does not cover the
// stretch as one load would: a value that differs between pieces (or a piece without it), a
// varying load that is not one straight line, a load about local axes on a piece that runs
// the other way.
bool UnirCargas(const std::vector<const PecaCadeia*>& pecas, double a, double b,
                std::vector<CargaPeca>& unidas) {
    std::vector<CargaPeca> chaves;
    for (const PecaCadeia* p : pecas)
        for (const CargaPeca& c : p->Cargas)
            if (std::none_of(chaves.begin(), chaves.end(), [&c](const CargaPeca& k) {
                    return k.Estado == c.Estado && k.Eixo == c.Eixo && k.Forma == c.Forma &&
                           k.DeForca == c.DeForca;
                }))
                chaves.push_back(c);
    for (const CargaPeca& chave : chaves) {
        const bool variavel = chave.DeForca && chave.Forma > 3;
        const bool local = !chave.DeForca || chave.Eixo == EIXO_LOCAL_Y || chave.Eixo == EIXO_LOCAL_Z;
        // Values of each piece at its lower and upper position along the chain.
        std::vector<std::array<double, 2>> valores;
        double escala = 0;
        for (const PecaCadeia* p : pecas) {
            double qi = 0, qf = 0;
            bool tem = false;
            for (const CargaPeca& c : p->Cargas) {
                if (c.Estado != chave.Estado || c.Eixo != chave.Eixo || c.Forma != chave.Forma ||
                    c.DeForca != chave.DeForca)
                    continue;
                qi += c.Qi;
                qf += variavel ? c.Qf : c.Qi;
                tem = true;
            }
            if (tem && local && p->Invertida()) return false;
            valores.push_back(p->Invertida() ? std::array<double, 2>{qf, qi} : std::array<double, 2>{qi, qf});
            escala = std::max({escala, std::fabs(qi), std::fabs(qf)});
        }
        double q0 = 0, q1 = 0;
        for (std::size_t k = 0; k < pecas.size(); ++k) {
            if (Proximos(pecas[k]->Menor(), a, b - a)) q0 = valores[k][0];
            if (Proximos(pecas[k]->Maior(), b, b - a)) q1 = valores[k][1];
        }
        for (std::size_t k = 0; k < pecas.size(); ++k) {
            const auto reta = [&](double x) { return q0 + (q1 - q0) * (x - a) / (b - a); };
            if (!Proximos(valores[k][0], reta(pecas[k]->Menor()), escala) ||
                !Proximos(valores[k][1], reta(pecas[k]->Maior()), escala))
                return false;
        }
        CargaPeca unida = chave;
        unida.Qi = q0;
        unida.Qf = variavel ? q1 : chave.Qf;
        unidas.push_back(unida);
    }
    return true;
}

} // namespace

int CModelo::UnirBarrasSelecionadas(bool apenasTestar) {
    CListaLinhas& barras = Geometria.Barras;
    CListaCDistribuidas& distribuidas = Carregamentos.Distribuidas;
    // A node that carries something stays a node of the joined chain.
    const auto manter = [this](const CPonto& no) {
        for (int k = 0; k < 6; ++k)
            if (no.Restricoes[k] != 0 || no.Molas[k] != 0 || no.Cedimentos[k] != 0) return true;
        if (no.TravadoY || no.TravadoZ || no.TravamentoLateral || no.MarcaAnalise != 0) return true;
        for (const CEntidade* e : Carregamentos.Concentradas)
            if (static_cast<const CCConcentrada*>(e)->No == &no) return true;
        return false;
    };
    std::vector<CPonto*> cadeia;
    if (!barras.UnirColineares(true, manter, &cadeia) || cadeia.size() < 2) return 0;

    const CPonto& p = *cadeia.front();
    const CPonto& q = *cadeia.back();
    const double comprimento = p.Distancia(q);
    const auto posicao = [&](const CPonto& no) {
        return ((double(no.X) - p.X) * (double(q.X) - p.X) + (double(no.Y) - p.Y) * (double(q.Y) - p.Y) +
                (double(no.Z) - p.Z) * (double(q.Z) - p.Z)) /
               comprimento;
    };
    std::vector<PecaCadeia> pecas;
    for (CEntidade* e : barras) {
        auto* b = static_cast<CLinha*>(e);
        if (!b->Selecionado || !b->NoInicial || !b->NoFinal) continue;
        PecaCadeia peca;
        peca.Inicio = posicao(*b->NoInicial);
        peca.Fim = posicao(*b->NoFinal);
        peca.Propriedades = std::make_unique<CLinha>(false);
        b->CopiarPara(peca.Propriedades.get());
        for (const CEntidade* c : distribuidas) {
            const auto* carga = static_cast<const CCDistribuida*>(c);
            if (carga->Barra != b) continue;
            CargaPeca lida{carga->Estado, carga->Eixo, carga->Forma, carga->DeForca, carga->Qi,
                           carga->Qf,     {}};
            std::copy(std::begin(carga->PalavrasReserva), std::end(carga->PalavrasReserva),
                      lida.Reserva.begin());
            peca.Cargas.push_back(lida);
        }
        pecas.push_back(std::move(peca));
    }

    std::vector<PlanoTrecho> planos(cadeia.size() - 1);
    for (std::size_t j = 0; j + 1 < cadeia.size(); ++j) {
        const double a = posicao(*cadeia[j]), b = posicao(*cadeia[j + 1]);
        std::vector<const PecaCadeia*> doTrecho;
        for (const PecaCadeia& peca : pecas)
            if (peca.Menor() >= a - 1e-6 * comprimento && peca.Maior() <= b + 1e-6 * comprimento)
                doTrecho.push_back(&peca);
        PlanoTrecho& plano = planos[j];
        if (doTrecho.empty() || !UnirCargas(doTrecho, a, b, plano.Cargas)) {
            plat::Ui().MostrarMensagem(
                "As cargas distribuídas das barras selecionadas não permitem uni-las em uma barra.");
            barras.DefinirSelecao(false);
            return 0;
        }
        plano.Propriedades = doTrecho.front()->Propriedades.get();
        for (const PecaCadeia* peca : doTrecho) {
            const CLinha& l = *peca->Propriedades;
            if (Proximos(peca->Menor(), a, b - a)) {
                std::copy_n(l.Liberacoes + (peca->Invertida() ? 6 : 0), 6, plano.Liberacoes);
                plano.SemiInicial = peca->Invertida() ? l.SemiRigidezFinal : l.SemiRigidezInicial;
            }
            if (Proximos(peca->Maior(), b, b - a)) {
                std::copy_n(l.Liberacoes + (peca->Invertida() ? 0 : 6), 6, plano.Liberacoes + 6);
                plano.SemiFinal = peca->Invertida() ? l.SemiRigidezInicial : l.SemiRigidezFinal;
            }
        }
    }
    if (apenasTestar) return 1;

    barras.UnirColineares(false, manter);
    for (std::size_t j = 0; j + 1 < cadeia.size(); ++j) {
        CLinha* unida = nullptr;
        for (CEntidade* e : barras) {
            auto* b = static_cast<CLinha*>(e);
            if (b->NoInicial == cadeia[j] && b->NoFinal == cadeia[j + 1]) unida = b;
        }
        if (!unida) continue;
        const PlanoTrecho& plano = planos[j];
        const std::int32_t numero = unida->Numero;
        plano.Propriedades->CopiarPara(unida);
        unida->Numero = numero;
        unida->Selecionado = false;
        std::copy_n(plano.Liberacoes, 12, unida->Liberacoes);
        unida->SemiRigidezInicial = plano.SemiInicial;
        unida->SemiRigidezFinal = plano.SemiFinal;
        distribuidas.LiberarSe(
            [unida](CEntidade* e) { return static_cast<CCDistribuida*>(e)->Barra == unida; });
        for (const CargaPeca& c : plano.Cargas) {
            CCDistribuida origem(false);
            origem.Estado = c.Estado;
            origem.Eixo = c.Eixo;
            origem.Forma = c.Forma;
            origem.DeForca = c.DeForca;
            std::copy(c.Reserva.begin(), c.Reserva.end(), std::begin(origem.PalavrasReserva));
            CopiarCargaParaBarra(distribuidas, origem, unida, c.Qi, c.Qf);
        }
    }
    distribuidas.RemoverOrfas();
    distribuidas.Renumerar();
    return 1;
}
