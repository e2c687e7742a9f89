/*
 * Keeps the grid axes of the model as entities in a list and works out how each is drawn, picked,
 * named and stored. Two quantities are derived: the box in Limites starts from the node bounds and
 * grows with the visible axes, and from it come the end points in Extremos. Adding, removing or
 * changing layers therefore ends in AtualizarExtensao, which calls CalcularExtremos. Picking works
 * on the projected ends in Tela, so the view must have filled them first. Loading ties axes to
 * layers by number, so the layer list must already be read.
 */
#include "C_Eixo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "C_Math.h"
#include "C_NativeIO.h"
#include "OperacoesHost.h"
#include "U_unidades.h"
#include "Ui.h"

namespace {

constexpr std::int32_t VersaoBlocoEixo = 1;
constexpr std::int32_t VersaoListaEixos = 1;
// Nome has four bytes, so three characters leave the last one as terminator.
constexpr std::size_t TamanhoMaximoNome = 3;
// Shortest span over which the axes are prolonged, in centimetres.
constexpr double VaoMinimoCm = 100.0;

// The setter and the getter share this one variable through the reference. While it is null,
// OpcoesModelo answers the default options.
FuncaoOpcoesEixos& LeituraOpcoesAtual() {
    static FuncaoOpcoesEixos leitura = nullptr;
    return leitura;
}

bool Digito(char c) {
    return c >= '0' && c <= '9';
}
bool Maiuscula(char c) {
    return c >= 'A' && c <= 'Z';
}
bool Minuscula(char c) {
    return c >= 'a' && c <= 'z';
}
bool Letra(char c) {
    return Maiuscula(c) || Minuscula(c);
}

// An empty text counts as numeric here, since all_of holds for an empty range, but not as
// alphabetic. ValidarNome refuses empty names before asking; ProximoNome does not, so it answers
// "1" for one.
bool Numerico(std::string_view nome) {
    return std::all_of(nome.begin(), nome.end(), Digito);
}
bool Alfabetico(std::string_view nome) {
    return !nome.empty() && std::all_of(nome.begin(), nome.end(), Letra);
}

// The comparisons are strict: an end point lying exactly on an edge is not inside.
bool Dentro(double x, double y, int x1, int y1, int x2, int y2) {
    // x1 < x2 are the x edges, y1 > y2 the larger and the smaller y.
    return x > x1 && x < x2 && y > y2 && y < y1;
}

// Only the yes or no matters; the intersection point is computed and dropped.
bool Cruza(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    double x = 0, y = 0;
    return IntersecaoSegmentos2D(x, y, ax, ay, bx, by, cx, cy, dx, dy);
}

void Avisar(const char* texto) {
    plat::Ui().MostrarMensagem(texto);
}

} // namespace

void DefinirLeituraOpcoesEixos(FuncaoOpcoesEixos leitura) {
    LeituraOpcoesAtual() = leitura;
}

FuncaoOpcoesEixos LeituraOpcoesEixos() {
    return LeituraOpcoesAtual();
}

// ---------------------------------------------------------------------------------------
// CEixo

CEixo::CEixo() : CEntidade() {
    CEixo::Inicializar();
}

CEixo::CEixo(bool gerarId) : CEntidade(gerarId) {
    CEixo::Inicializar();
}

CEixo::CEixo(std::int32_t tipo, float x, float y, float z) : CEntidade() {
    CEixo::Inicializar();
    Tipo = tipo;
    Posicao[0] = x;
    Posicao[1] = y;
    Posicao[2] = z;
}

void CEixo::Inicializar() {
    Tipo = -1;
    std::fill(std::begin(Posicao), std::end(Posicao), 0.0f);
    std::fill(std::begin(Nome), std::end(Nome), '\0');
    Layer = nullptr;
    NumeroLayer = -1;
    std::fill(std::begin(Tela), std::end(Tela), 0.0f);
    std::fill(std::begin(Extremos), std::end(Extremos), 0.0f);
}

// The buffer is zeroed before the copy, so "D" after "ABC" leaves nothing of the old name. For the
// same reason `nome` must not be a view of this axis's own Nome: it would be wiped before being
// read.
void CEixo::DefinirNome(std::string_view nome) {
    const std::size_t n = std::min(nome.size(), TamanhoMaximoNome);
    std::fill(std::begin(Nome), std::end(Nome), '\0');
    std::memcpy(Nome, nome.data(), n);
}

// The order of the fields is the file format and must match Carregar. An axis without a layer
// writes -1.
int CEixo::Salvar(CNativeOut& saida) {
    SalvarEntidade(saida);
    saida.IniciarEntidade("EixoAloc");
    saida.EscreverInt(VersaoBlocoEixo);
    saida.EscreverInt(Tipo);
    saida.EscreverDouble(Posicao[0]);
    saida.EscreverDouble(Posicao[1]);
    saida.EscreverDouble(Posicao[2]);
    saida.EscreverTexto(std::string_view(Nome, strnlen(Nome, sizeof Nome)));
    saida.EscreverInt(Layer ? Layer->Numero : -1);
    saida.FinalizarEntidade();
    return 0;
}

// Only the layer number is known at this point, so Layer stays null until the list resolves it.
// After a false answer the axis may be half filled; the list discards it.
bool CEixo::Carregar(CNativeIn& entrada) {
    Inicializar();
    if (!CarregarEntidade(entrada)) return false;
    if (!entrada.LerInicioEntidade("EixoAloc")) return false;
    std::int32_t versao = 0;
    entrada.LerInt(versao);
    entrada.LerInt(Tipo);
    entrada.LerFloat(Posicao[0]);
    entrada.LerFloat(Posicao[1]);
    entrada.LerFloat(Posicao[2]);
    // A longer name in the file keeps its first three characters.
    entrada.LerTextoTam(Nome, sizeof Nome);
    entrada.LerInt(NumeroLayer);
    return entrada.LerFimEntidade();
}

// The base part is copied to any entity, the rest only when the destination is an axis. Tela and
// Extremos are not copied: they are derived and have to be computed again for the copy.
void CEixo::CopiarPara(CEntidade* destino) {
    CEntidade::CopiarPara(destino);
    auto* d = dynamic_cast<CEixo*>(destino);
    if (!d) return;
    d->Tipo = Tipo;
    std::copy(std::begin(Posicao), std::end(Posicao), d->Posicao);
    std::copy(std::begin(Nome), std::end(Nome), d->Nome);
    d->Layer = Layer;
}

// ---------------------------------------------------------------------------------------
// CListaEixos: storage

CListaEixos::~CListaEixos() = default;

int CListaEixos::Salvar(CNativeOut& saida) {
    saida.IniciarBloco("EixosAlocacao");
    saida.EscreverInt(VersaoListaEixos);
    saida.EscreverInt(Count());
    for (CEntidade* e : itens_)
        e->Salvar(saida);
    saida.FinalizarBloco();
    return 1;
}

bool CListaEixos::Carregar(CNativeIn& entrada) {
    if (!entrada.LerInicioBloco("EixosAlocacao")) return false;
    std::int32_t versao = 0, n = 0;
    entrada.LerInt(versao);
    if (!entrada.LerInt(n) || n < 0) return false;
    // Layer numbers of the file count from the first layer read with it.
    const int base = Layers ? Layers->PrimeiroLido() : 0;
    // A failed axis ends the loop, but those read before it stay in the list and are still
    // numbered and marked. The end of the block is then not read, because the stream no longer
    // stands there.
    bool lidos = true;
    for (std::int32_t i = 0; i < n; ++i) {
        // A new identity, replaced by the saved one.
        auto eixo = std::make_unique<CEixo>(true);
        if (!eixo->Carregar(entrada)) {
            lidos = false;
            break;
        }
        // With base 4 and 7 layers in the list, saved number 2 gives layer 6. Number 3 would be
        // position 7, outside the list, so the axis goes on layer 0 of the whole list, not on the
        // first layer read.
        if (Layers && Layers->Count() > 0) {
            const std::int32_t numero = eixo->NumeroLayer;
            const bool valido = numero >= 0 && base + numero < Layers->Count();
            eixo->Layer = Layers->Layer(valido ? base + numero : 0);
        }
        Add(eixo.release());
    }
    Renumerar();
    MarcarLayersEmUso();
    return lidos && entrada.LerFimBloco();
}

void CListaEixos::Limpar() {
    LiberarTodas();
}

// ---------------------------------------------------------------------------------------
// Adding, finding, removing

CLayer* CListaEixos::PrimeiroLayer() const {
    return Layers ? Layers->Layer(0) : nullptr;
}

// The options are fetched anew at every call, so a change in the model takes effect at the next
// one. The reader is called only if the host succeeds and supplies a model address; otherwise the
// defaults stand.
S_OpcoesEixos CListaEixos::OpcoesModelo() const {
    S_OpcoesEixos opcoes;
    const FuncaoOpcoesEixos leitura = LeituraOpcoesAtual();
    if (!leitura) return opcoes;
    void* modelo = nullptr;
    if (Operacao.Executar(0, OP_LEITURA | OP_ENDERECO_MODELO, &modelo) && modelo) opcoes = leitura(modelo);
    return opcoes;
}

int CListaEixos::AdicionarEixo(std::int32_t tipo, float x, float y, float z) {
    if (tipo < EixoParaleloX || tipo > EixoTerceiro) return -1;
    // The Numero found is used as a list position, which holds only while numbers follow the list
    // order. That is why adding, removing and sorting are followed by Renumerar.
    CEixo* eixo = Eixo(BuscarEixo(tipo, x, y, z));
    if (!eixo) {
        eixo = new CEixo(tipo, x, y, z);
        Add(eixo);
    }
    // This also applies to an axis that already existed: adding it again moves it back to the
    // first layer.
    if (Layers) {
        eixo->Layer = PrimeiroLayer();
        MarcarLayersEmUso();
    }
    AtualizarExtensao();
    Renumerar();
    return eixo->Numero;
}

// The floats are compared exactly, without tolerance: axes at y = 1.0 and y = 1.0001 are two
// different axes.
int CListaEixos::BuscarEixo(std::int32_t tipo, float x, float y, float z) const {
    for (int i = 0; i < Count(); ++i) {
        const CEixo* e = Eixo(i);
        if (e->Tipo == tipo && e->Posicao[0] == x && e->Posicao[1] == y && e->Posicao[2] == z)
            return e->Numero;
    }
    return -1;
}

CEixo* CListaEixos::BuscarPorNome(std::string_view nome) const {
    for (CEntidade* e : itens_) {
        auto* eixo = static_cast<CEixo*>(e);
        if (std::string_view(eixo->Nome, strnlen(eixo->Nome, sizeof eixo->Nome)) == nome) return eixo;
    }
    return nullptr;
}

bool CListaEixos::EixoVisivel(const CEixo* eixo) const {
    return eixo && eixo->Visivel && (!eixo->Layer || eixo->Layer->Visivel);
}

bool CListaEixos::Excluir(int posicao) {
    if (!Liberar(posicao)) return false;
    Renumerar();
    AtualizarExtensao();
    return true;
}

void CListaEixos::ExcluirSelecionados() {
    // Going backwards, a removal shifts only positions already visited; going forwards, the axis
    // after each removed one would be skipped.
    for (int i = Count() - 1; i >= 0; --i)
        if (Item(i)->Selecionado) Excluir(i);
}

void CListaEixos::OcultarSelecionados() {
    for (CEntidade* e : itens_)
        if (e->Selecionado) e->Visivel = false;
}

void CListaEixos::DefinirLayerSelecionados(int posicaoLayer) {
    CLayer* layer = Layers ? Layers->Layer(posicaoLayer) : nullptr;
    if (layer) {
        for (CEntidade* e : itens_)
            if (e->Selecionado) static_cast<CEixo*>(e)->Layer = layer;
        MarcarLayersEmUso();
    }
    // The new layer may be hidden or visible, which decides whether its axes widen the extent.
    AtualizarExtensao();
}

void CListaEixos::MarcarLayersEmUso() const {
    for (CEntidade* e : itens_) {
        CLayer* layer = static_cast<CEixo*>(e)->Layer;
        if (layer) layer->Protegido = true;
    }
}

// ---------------------------------------------------------------------------------------
// Extent

void CListaEixos::AtualizarExtensao() {
    // Without nodes the box starts as a point at the origin, so an axis parallel to X at y = 500
    // makes it run from y = 0 to 500. Hidden axes and kind 7 do not widen it. The whole box must
    // be finished before CalcularExtremos, because all axes parallel to X share the same x ends,
    // and those parallel to Y the same y ends.
    for (int i = 0; i < 6; ++i)
        Limites[i] = Nos ? static_cast<float>(Nos->LimitesModelo[i]) : 0.0f;
    for (CEntidade* e : itens_) {
        const auto* eixo = static_cast<CEixo*>(e);
        if (!EixoVisivel(eixo)) continue;
        if (eixo->Tipo == EixoParaleloX) {
            Limites[1] = std::min(Limites[1], eixo->Posicao[1]);
            Limites[4] = std::max(Limites[4], eixo->Posicao[1]);
        } else if (eixo->Tipo == EixoParaleloY) {
            Limites[0] = std::min(Limites[0], eixo->Posicao[0]);
            Limites[3] = std::max(Limites[3], eixo->Posicao[0]);
        }
    }
    CalcularExtremos();
}

// The prolongation is measured on the node bounds, not on Limites, so axes far from the model do
// not lengthen it. For nodes spanning 2000 by 1200 and 25 percent, p is 500, and an axis parallel
// to X runs from Limites[0] - 500 to Limites[3] + 500.
void CListaEixos::CalcularExtremos() {
    double vaoX = 0, vaoY = 0;
    if (Nos) {
        vaoX = Nos->LimitesModelo[3] - Nos->LimitesModelo[0];
        vaoY = Nos->LimitesModelo[4] - Nos->LimitesModelo[1];
    }
    int comprimento = UnidadeComprimentoAtual, forca = UnidadeForcaAtual;
    LerUnidadesHost(Operacao, comprimento, forca);
    // The minimum is converted from centimetres to the model's length unit, because the spans are
    // in that unit: in metres it becomes 1.
    const double vaoMinimo = static_cast<double>(ConverterUnidadesCod(
        UNID_SEM_FORCA, UNID_CM, UNID_SEM_FORCA, static_cast<std::int16_t>(comprimento), VaoMinimoCm));
    double vao = std::max(vaoX, vaoY);
    // An empty or very small model would otherwise give a prolongation of nearly nothing; at 25
    // percent the axes still extend 25 cm past the box.
    if (vao < vaoMinimo) vao = vaoMinimo;
    const double p = OpcoesModelo().PercentualProlongamento * 0.01 * vao;

    // Hidden axes get their ends too. Kind 7 matches neither branch and keeps its Extremos.
    for (CEntidade* e : itens_) {
        auto* eixo = static_cast<CEixo*>(e);
        const float x = eixo->Posicao[0], y = eixo->Posicao[1], z = eixo->Posicao[2];
        if (eixo->Tipo == EixoParaleloX) {
            const float extremos[6] = {static_cast<float>(Limites[0] - p), y, z,
                                       static_cast<float>(Limites[3] + p), y, z};
            std::copy(std::begin(extremos), std::end(extremos), eixo->Extremos);
        } else if (eixo->Tipo == EixoParaleloY) {
            const float extremos[6] = {x, static_cast<float>(Limites[1] - p), z,
                                       x, static_cast<float>(Limites[4] + p), z};
            std::copy(std::begin(extremos), std::end(extremos), eixo->Extremos);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Screen selection

int CListaEixos::SelecionarPorJanela(int maximo, int raio, int x1, int y1, int x2, int y2) {
    // With radius 5, a click from (100, 100) to (101, 100) has length 1 and becomes the square
    // from 95 to 105 in x and y. Its x2 lies left of x1, so the next step treats it as crossing.
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    if (std::sqrt(dx * dx + dy * dy) < raio) {
        // Drawn from right to left, so a click crosses the axes under it.
        x2 = x1 - raio;
        y2 = y1 - raio;
        x1 += raio;
        y1 += raio;
    }
    bool cruzando = false;
    if (x2 < x1) {
        std::swap(x1, x2);
        cruzando = true;
    }
    // From here x1 is the left edge and y1 the larger y, as Dentro requires.
    if (y2 > y1) std::swap(y1, y2);

    int ultimo = -1, atingidos = 0;
    for (int i = 0; i < Count(); ++i) {
        CEixo* eixo = Eixo(i);
        // An axis on a layer that is not enabled can be seen but not picked.
        if (!EixoVisivel(eixo) || (eixo->Layer && !eixo->Layer->Habilitado)) continue;
        // Indices 2 and 5 of Tela are depths and play no part in picking.
        const double ax = eixo->Tela[0], ay = eixo->Tela[1];
        const double bx = eixo->Tela[3], by = eixo->Tela[4];
        bool atingido = Dentro(ax, ay, x1, y1, x2, y2) && Dentro(bx, by, x1, y1, x2, y2);
        // The four edge tests also catch an axis with just one end inside, since it must leave
        // through an edge.
        if (!atingido && cruzando) {
            atingido = Cruza(ax, ay, bx, by, x1, y1, x2, y1) || Cruza(ax, ay, bx, by, x1, y1, x1, y2) ||
                       Cruza(ax, ay, bx, by, x1, y2, x2, y2) || Cruza(ax, ay, bx, by, x2, y2, x2, y1);
        }
        if (!atingido) continue;
        eixo->Selecionado = !eixo->Selecionado;
        ultimo = i;
        if (maximo > 0 && ++atingidos >= maximo) break;
    }
    return ultimo;
}

// ---------------------------------------------------------------------------------------
// Names

int CListaEixos::CompararEixos(const CEixo* a, const CEixo* b) {
    if (a->Tipo != b->Tipo) return a->Tipo > b->Tipo ? -1 : 1;
    int eixo = -1;
    if (a->Tipo == EixoParaleloX)
        eixo = 1;
    else if (a->Tipo == EixoParaleloY)
        eixo = 0;
    // Axes of kind 7 compare equal among themselves; the stable sort in RenomearEixos then keeps
    // their present order.
    if (eixo < 0) return 0;
    const float va = a->Posicao[eixo], vb = b->Posicao[eixo];
    return va < vb ? -1 : (va > vb ? 1 : 0);
}

std::string CListaEixos::ProximoNome(std::string_view nome) {
    if (Numerico(nome)) {
        // Capping at 1000 keeps a long run of digits from overflowing and still lands above 999,
        // so "12345" is followed by "1". Leading zeros are lost: "007" gives "8".
        long valor = 0;
        for (char c : nome)
            valor = std::min(valor * 10 + (c - '0'), 1000L);
        ++valor;
        // Three digits at most: the family starts again.
        if (valor > 999) valor = 1;
        return std::to_string(valor);
    }
    if (!Alfabetico(nome)) return {};
    std::string proximo(nome);
    int i = static_cast<int>(proximo.size()) - 1;
    // Works from the last letter like an odometer, keeping the case of each position: "Az" turns z
    // into a, carries, and gives "Ba". If the loop runs out with i at -1, all letters were Z or z.
    for (; i >= 0; --i) {
        char& c = proximo[i];
        if (c == 'Z' || c == 'z') {
            c = (c == 'Z') ? 'A' : 'a';
            continue; // carry into the position before
        }
        ++c;
        break;
    }
    if (i < 0) {
        // Every position carried: one more letter, or the family starts again after ZZZ.
        const char primeira = Maiuscula(proximo[0]) ? 'A' : 'a';
        if (proximo.size() >= TamanhoMaximoNome) return std::string(1, primeira);
        proximo.insert(proximo.begin(), primeira);
    }
    return proximo;
}

// Checks length, characters and family, not whether another axis already has the name;
// RenomearEixos settles that by exchange. Kind 7 may take a name of either family.
bool CListaEixos::ValidarNome(std::int32_t tipo, std::string_view nome) const {
    if (nome.empty() || nome.size() > TamanhoMaximoNome) {
        Avisar("Tamanho do nome inválido.");
        return false;
    }
    const bool numerico = Numerico(nome);
    if (!numerico && !Alfabetico(nome)) {
        Avisar("Nome contém caracteres inválidos.");
        return false;
    }
    // With the option on, "12" suits an axis parallel to X and "A" one parallel to Y; with it off,
    // the reverse.
    if (OpcoesModelo().EixosNumeradosParalelosX) {
        if (tipo == EixoParaleloX && !numerico) {
            Avisar("O nome deve ser numérico.");
            return false;
        }
        if (tipo == EixoParaleloY && numerico) {
            Avisar("O nome deve ser alfabético.");
            return false;
        }
    } else {
        if (tipo == EixoParaleloX && numerico) {
            Avisar("O nome deve ser alfabético.");
            return false;
        }
        if (tipo == EixoParaleloY && !numerico) {
            Avisar("O nome deve ser numérico");
            return false;
        }
    }
    return true;
}

void CListaEixos::RenomearEixos(std::int32_t tipo, std::string_view primeiro) {
    // Sorting first makes the names follow the coordinates. It reorders the list itself, so
    // positions and numbers held by a caller from before are no longer valid.
    std::stable_sort(itens_.begin(), itens_.end(), [](const CEntidade* a, const CEntidade* b) {
        return CompararEixos(static_cast<const CEixo*>(a), static_cast<const CEixo*>(b)) < 0;
    });
    Renumerar();

    // A copy is kept because `primeiro` may be a view of an axis's name, which the loop
    // overwrites.
    std::string atual(primeiro.substr(0, TamanhoMaximoNome));
    for (CEntidade* e : itens_) {
        auto* eixo = static_cast<CEixo*>(e);
        if (!eixo->Selecionado || eixo->Tipo != tipo) continue;
        // The search covers all axes, including unselected ones and other kinds. Take selected
        // axes named 3, 1, 2 in sorted order, renamed from "1": the first takes 1 and the second
        // gets 3; the second then takes 2 and the third gets 3, which is also its turn's name. The
        // exchange must come before DefinirNome below, while the old name is still there to hand
        // over.
        for (CEntidade* o : itens_) {
            auto* outro = static_cast<CEixo*>(o);
            if (outro != eixo &&
                std::string_view(outro->Nome, strnlen(outro->Nome, sizeof outro->Nome)) == atual) {
                outro->DefinirNome(std::string_view(eixo->Nome, strnlen(eixo->Nome, sizeof eixo->Nome)));
                break;
            }
        }
        eixo->DefinirNome(atual);
        atual = ProximoNome(atual);
    }
}
