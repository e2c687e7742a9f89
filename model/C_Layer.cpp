/*
 * Keeps the layers of a model: their properties, their form in the native stream, the checks on
 * values a user may enter, and the list that owns them. The list refills itself with a layer "0"
 * when its own operations leave it empty, which gives the fallback position 0 something to refer
 * to. The Recusa checks only return a reason and change nothing; the setters and loaders here do
 * not call them, so a caller that takes input asks them first. Saving and loading mirror each
 * other field by field.
 */
#include "C_Layer.h"

#include "C_NativeIO.h"
#include "ListaTextos.h"
#include "Numeros.h"
#include "Texto.h"

namespace {

constexpr std::int32_t VersaoBlocoLayer = 2;
constexpr std::int32_t VersaoListaLayers = 2;
// Highest version either loader accepts, for the layer entity as well as for the list block; a
// greater number makes the load fail before the fields that follow are read.
constexpr std::int32_t VersaoMaximaLida = 44;

// Bars reach their layer's number and name through these (see C_Entidade.h).
void LigarAcessoLayer() {
    // The initialiser of a function-local static runs once, so the accessors are installed when
    // the first layer is constructed and later constructions skip the work.
    static const bool ligado = [] {
        AcessoLayer acesso;
        acesso.Numero = [](const CLayer* layer) { return layer->Numero; };
        acesso.Nome = [](const CLayer* layer) { return layer->Nome; };
        DefinirAcessoLayer(acesso);
        return true;
    }();
    (void)ligado;
}

} // namespace

// ---------------------------------------------------------------------------------------
// CLayer

CLayer::CLayer() : CEntidade() {
    LigarAcessoLayer();
    CLayer::Inicializar();
}

CLayer::CLayer(bool gerarId) : CEntidade(gerarId) {
    LigarAcessoLayer();
    // Naming the class makes it plain that construction runs this version, not an override in a
    // derived class.
    CLayer::Inicializar();
}

void CLayer::Inicializar() {
    Nome = "Novo_Layer";
    Cor = 0;
    TipoLinha = 0;
    Preenchimento = 0;
    Protegido = false;
    Visivel = true;
    Habilitado = true;
}

// The base part goes first, in a record of its own. The order of the fields has to match Carregar,
// which reads them by position.
int CLayer::Salvar(CNativeOut& saida) {
    SalvarEntidade(saida);
    saida.IniciarEntidade("Layer");
    saida.EscreverInt(VersaoBlocoLayer);
    saida.EscreverInt(Preenchimento);
    saida.EscreverInt(TipoLinha);
    saida.EscreverInt(Cor);
    saida.EscreverInt(Protegido ? 1 : 0);
    saida.EscreverTexto(Nome);
    saida.FinalizarEntidade();
    return 0;
}

bool CLayer::Carregar(CNativeIn& entrada) {
    if (!CarregarEntidade(entrada)) return false;
    if (!entrada.LerInicioEntidade("Layer")) return false;
    std::int32_t versao = 0;
    if (!entrada.LerInt(versao) || versao > VersaoMaximaLida) return false;
    // Values wait in locals until the end of the entity has been read, so a failure leaves the
    // fields of this class as they were; the base part may already have changed.
    std::int32_t preenchimento = 0, tipoLinha = 0, cor = 0, protegido = 0;
    entrada.LerInt(preenchimento);
    entrada.LerInt(tipoLinha);
    entrada.LerInt(cor);
    entrada.LerInt(protegido);
    std::string nome;
    // As many characters as the stream keeps (MaximoCaracteresNome): what a save writes back.
    entrada.LerTextoTam(nome, MaximoCaracteresNome + 1);
    if (!entrada.LerFimEntidade()) return false;
    // Only the low byte is kept: a stored 261 becomes 5.
    Preenchimento = static_cast<std::uint8_t>(preenchimento & 0xFF);
    TipoLinha = static_cast<std::uint8_t>(tipoLinha & 0xFF);
    Cor = cor;
    Protegido = protegido != 0;
    Nome = nome;
    return true;
}

void CLayer::CopiarPara(CEntidade* destino) {
    CEntidade::CopiarPara(destino);
    auto* d = dynamic_cast<CLayer*>(destino);
    // A destination that is not a layer receives the base part only.
    if (!d) return;
    d->Cor = Cor;
    d->TipoLinha = TipoLinha;
    d->Preenchimento = Preenchimento;
    d->Nome = Nome;
}

void CLayer::Descrever(plat::ListaTextos* lista) {
    if (!lista) return;
    CEntidade::Descrever(lista);
    lista->Add("Nome:        " + Nome);
    // Eight hexadecimal digits with leading zeros: 255 is shown as 000000ff.
    lista->Add("Cor:         " + plat::FormatarC("%08x", static_cast<unsigned>(Cor)));
}

std::string CLayer::RecusaTipoLinha(std::int32_t tipo) {
    if (tipo >= 0 && tipo < TiposLinha) return {};
    // The upper limit in the text follows TiposLinha: with five types, 5 is refused and the range
    // reads 0 to 4.
    return "o tipo de linha " + std::to_string(tipo) + " não existe (0 a " + std::to_string(TiposLinha - 1) +
           ")";
}

std::string CLayer::RecusaPreenchimento(std::int32_t codigo) {
    // The codes are a set, not a range: 1 is refused although 0 and 2 are taken.
    for (std::uint8_t c : CodigosPreenchimento)
        if (c == codigo) return {};
    return "o preenchimento " + std::to_string(codigo) + " não existe";
}

std::string CLayer::RecusaCor(std::int32_t cor) {
    if (cor >= 0 && cor <= 0xFFFFFF) return {};
    // The cast shows a negative value by its bit pattern, so -1 reads as ffffffff.
    return plat::FormatarC("a cor %x não é uma cor RGB (0 a ffffff)", static_cast<unsigned>(cor));
}

// ---------------------------------------------------------------------------------------
// CListaLayer

CListaLayer::CListaLayer() : Modelo(std::make_unique<CLayer>()) {
    // The template held by Modelo is not part of the list, so the list is still empty here and
    // layer "0" is added.
    GarantirLayerZero();
}

CListaLayer::~CListaLayer() = default;

int CListaLayer::Salvar(CNativeOut& saida) {
    saida.IniciarBloco("Layers");
    saida.EscreverInt(VersaoListaLayers);
    saida.EscreverInt(Count());
    for (CEntidade* e : itens_)
        e->Salvar(saida);
    saida.FinalizarBloco();
    return 1;
}

bool CListaLayer::Carregar(CNativeIn& entrada) {
    // Recorded before anything can fail. With 1 layer present the layers read start at position 1.
    primeiroLido_ = Count();
    if (!entrada.LerInicioBloco("Layers")) return false;
    std::int32_t versao = 0;
    if (!entrada.LerInt(versao) || versao > VersaoMaximaLida) return false;
    std::int32_t n = 0;
    if (!entrada.LerInt(n)) return false;
    for (std::int32_t i = 0; i < n; ++i) {
        // The unique_ptr frees a layer whose reading fails; release hands a complete one to the
        // list. Layers appended before a failure stay in the list.
        auto layer = std::make_unique<CLayer>(false);
        if (!layer->Carregar(entrada)) return false;
        Add(layer.release());
    }
    return entrada.LerFimBloco();
}

void CListaLayer::ExcluirSelecionados() {
    CListaEntidades::ExcluirSelecionados();
    GarantirLayerZero();
}

CLayer* CListaLayer::Adicionar(std::string_view nome) {
    // The search respects case, so asking for "viga" when "Viga" exists creates a second layer.
    if (CLayer* existente = Buscar(nome)) return existente;
    auto* layer = new CLayer();
    layer->Nome = std::string(nome);
    layer->Numero = Add(layer);
    return layer;
}

CLayer* CListaLayer::Buscar(std::string_view nome) const {
    for (CEntidade* e : itens_) {
        auto* layer = static_cast<CLayer*>(e);
        if (layer->Nome == nome) return layer;
    }
    return nullptr;
}

CLayer* CListaLayer::BuscarSemCaixa(std::string_view nome, const CLayer* exceto) const {
    for (CEntidade* e : itens_)
        if (e != exceto && plat::IguaisSemCaixa(static_cast<CLayer*>(e)->Nome, nome))
            return static_cast<CLayer*>(e);
    return nullptr;
}

std::string CListaLayer::RecusaNome(const CLayer* layer, std::string_view nome) const {
    // Tested first, so that layer "0" gets this reason whatever else is wrong with the new name.
    // Giving it "0" again passes here.
    if (layer && layer->Nome == "0" && nome != "0") return "O layer \"0\" não pode ser renomeado.";
    // Trimming serves this test only: a name of blanks counts as empty, while the later checks see
    // the text as given.
    if (plat::Aparar(nome).empty()) return "O layer precisa de um nome.";
    if (std::string recusa = RecusaNomeLongo(nome); !recusa.empty()) return recusa;
    if (std::string recusa = RecusaNomeComControle(nome); !recusa.empty()) return recusa;
    if (BuscarSemCaixa(nome, layer))
        return "O nome de layer \"" + std::string(nome) + "\" já foi utilizado nesta estrutura.";
    return {};
}

void CListaLayer::SetLayerAtual(int posicao) {
    LayerAtual = (posicao >= 0 && posicao < Count()) ? posicao : 0;
}

int CListaLayer::GetLayerAtual() const {
    // Checked again on reading, because the list can shrink after the position was stored: a
    // stored 3 in a list of two layers answers 0.
    return (LayerAtual >= 0 && LayerAtual < Count()) ? LayerAtual : 0;
}

void CListaLayer::AjustarLayerAtual() {
    int atual = 0;
    // Walks down from the current position, that one included. With 3 current and layers 3 and 2
    // hidden, layer 1 is chosen if it is visible and enabled; layers above 3 are not looked at.
    for (int i = GetLayerAtual(); i >= 0; --i) {
        const CLayer* layer = Layer(i);
        if (layer && layer->Habilitado && layer->Visivel) {
            atual = i;
            break;
        }
    }
    SetLayerAtual(atual);
}

void CListaLayer::GarantirLayerZero() {
    // This guard makes repeated calls harmless, which the constructors of this list and of
    // CGeometria rely on, as both call it.
    if (!Vazia()) return;
    auto* layer = new CLayer();
    layer->Nome = "0";
    layer->Cor = 0;
    layer->Numero = Add(layer);
}

void CListaLayer::Limpar() {
    // The list has to be emptied first, or GarantirLayerZero would find it occupied and add
    // nothing.
    LiberarTodas();
    LayerAtual = 0;
    primeiroLido_ = 0;
    GarantirLayerZero();
}
