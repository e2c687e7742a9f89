// Undo and redo: whole-model snapshots in files of a folder of their own. A snapshot is a
// raw dump of the entity fields (not the project stream), so that taking one before every
// command costs little next to the command itself.
//
// Each record is described once, by a function over a "visitor" that either writes the
// fields or reads them, so the writer and the reader cannot drift apart. A snapshot is read
// twice: first into scratch entities, checking every count and reference, and only when the
// whole file passed, into the model. A damaged file thus never leaves a half-restored model.
#include "C_Gfx3D.h"
#include "C_ConversaoUnidades.h"

#include <QTableWidget>
#include <QVariant>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "Arquivos.h"
#include "C_Carga.h"
#include "C_Eixo.h"
#include "C_Layer.h"
#include "C_ListaVistas.h"
#include "C_VigaMista.h"
#include "c_ListaPilares1.h"
#include "c_ListaGrupos.h"
#include "U_unidades.h"
#include "Ui.h"

namespace {

// Widths of the text fields.
constexpr std::size_t TextoLongo = 200; // steel-part and data-line texts
// The names of load states and layers, the self-weight state's and the locked states', whole:
// the model takes none longer than the project file keeps.
constexpr std::size_t TextoNome = MaximoCaracteresNome + 1;
constexpr std::size_t TextoNomeEixo = 256;
constexpr std::size_t TextoNomeBarra = 20;

// Smallest size of each stored record: a count that the rest of the file could not hold is
// refused before anything is allocated for it.
constexpr std::size_t MinimoEntidade = 19; // the base-entity fields, part of every record
constexpr std::size_t MinimoNo = 147;
constexpr std::size_t MinimoEstado = TextoNome;
constexpr std::size_t MinimoLayer = MinimoEntidade + TextoNome + 13;
constexpr std::size_t MinimoEixo = 355;
constexpr std::size_t MinimoBarra = 447;
constexpr std::size_t MinimoEsforco = 4 + sizeof(S_EsforcosCombinacao);
constexpr std::size_t MinimoDistribuida = 88;
constexpr std::size_t MinimoConcentrada = 55;
constexpr std::size_t MinimoLigacao = 48 + MinimoEntidade;
constexpr std::size_t MinimoAco = 2 * TextoLongo + 8;
constexpr std::size_t MinimoCombinacao = 4 + sizeof(S_Combinacao);

// The combinations, the design data (composite beams, groups, columns and the bars'
// membership in them), the dynamic pressure, each bar's forces generation and the stored
// views close the snapshot, each
// behind its mark; a snapshot without them (taken before they were kept) leaves the model's
// as they are.
constexpr std::int32_t MarcaCombinacoes = 0x31424D43;   // "CMB1"
constexpr std::int32_t MarcaDimensionamento = 0x314D4944; // "DIM1"
constexpr std::int32_t MarcaPressao = 0x31534550;         // "PES1"
constexpr std::int32_t MarcaGeracoes = 0x31524547;        // "GER1"
constexpr std::int32_t MarcaVistas = 0x31545356;          // "VST1"
// A stored view's name is read back from a project file with at most 255 characters.
constexpr std::size_t TextoNomeVista = 256;
constexpr std::size_t MinimoVista = MinimoEntidade + 13 * 4 + TextoNomeVista + 4;
constexpr std::size_t TextoNomeGrupo = 50;
constexpr std::size_t MinimoVigaMista = 4 + sizeof(S_DadosVigaMista) + 1 + 4 + 1 + 4;
constexpr std::size_t MinimoGrupo = MinimoEntidade + TextoNomeGrupo + 4;
constexpr std::size_t MinimoPilar = MinimoEntidade + TextoNomeGrupo + 4 + 4;
constexpr std::size_t MinimoNoPilar = 4 + sizeof(S_NoPilar);

// The lists a reference may point into.
enum TipoRef { RefNo, RefLayer, RefBarra, NumTiposRef };

// What a field is to the comparison of a model with an earlier one (CGfx3D::SAntesExterno):
// data the analysis reads (a change leaves its results out of date), other data the project
// keeps (a change to save and to undo), or the session's (the selection, the screen's
// projection, the marks of the last drawing, scratch values, results read back from the
// analysis's files: no change at all). Writing and reading a snapshot take every field alike.
enum class Nivel { Sessao, Projeto, Analise };

// ---------------------------------------------------------------- Visitors

// Writes the fields, little-endian, into memory; the file is written in one go afterwards.
// The fields go straight into the buffer, reserved once from the expected size (a snapshot of
// a large model is taken on the command's path). The string is opened a slice at a time:
// opening makes zeros, and a slice's zeros are overwritten while they are still in the cache,
// not in a second pass over the whole buffer.
class Gravador {
public:
    Gravador(std::size_t previsto, std::string buffer) : dados_(std::move(buffer)) {
        dados_.clear();
        // The estimate holds a margin of a sixteenth: a kept buffer that still holds the
        // estimate without it is used as it is (the snapshot of a model a few bars larger than
        // the last one fits), since a new one would be new memory to fill.
        if (dados_.capacity() < previsto - previsto / 17) dados_.reserve(std::max<std::size_t>(previsto, 4096));
        p_ = fim_ = dados_.data();
    }

    std::string Concluir() {
        dados_.resize(static_cast<std::size_t>(p_ - dados_.data()));
        return std::move(dados_);
    }

    void I32(const std::int32_t& v) { Inteiro(static_cast<std::uint32_t>(v)); }
    void F32(const float& v) { Inteiro(std::bit_cast<std::uint32_t>(v)); }
    void F64(const double& v) {
        const auto u = std::bit_cast<std::uint64_t>(v);
        Inteiro(static_cast<std::uint32_t>(u & 0xFFFFFFFFu));
        Inteiro(static_cast<std::uint32_t>(u >> 32));
    }
    void U8(const std::uint8_t& v) { *Abrir(1) = static_cast<char>(v); }
    void Bool(const bool& v) { *Abrir(1) = v ? 1 : 0; }
    // A byte kept in an int32 field.
    void ByteI32(const std::uint8_t& v) { Inteiro(v); }
    // Cut to the width less the terminator, zero-filled.
    void Texto(std::string_view t, std::size_t largura) {
        const std::size_t n = std::min(t.size(), largura - 1);
        const std::size_t fim = std::min(t.find('\0'), n);
        char* d = Abrir(largura);
        if (fim) std::memcpy(d, t.data(), fim);
        std::memset(d + fim, 0, largura - fim);
    }
    void Texto(std::string& t, std::size_t largura) { Texto(std::string_view(t), largura); }
    void TextoC(char* t, std::size_t capacidade, std::size_t largura) {
        Texto(std::string_view(t, strnlen(t, capacidade)), largura);
    }
    void Contagem(const std::int32_t& n, std::size_t) { I32(n); }
    template <class T> void Ref(T*& e, TipoRef, bool) {
        I32(e ? e->Numero : -1);
        I32(e ? e->Id : 0);
    }
    void Registro(S_DadosDimensionamento& d) {
        // The chain's pointer slots are rebuilt on reading: zero in the snapshot.
        char* r = Registrar(d);
        std::memset(r + offsetof(S_DadosDimensionamento, ProximoRegistro), 0, sizeof d.ProximoRegistro);
        std::memset(r + offsetof(S_DadosDimensionamento, Esforcos), 0, sizeof d.Esforcos);
    }
    void Esforcos(std::vector<S_EsforcosCombinacao>& lista) {
        I32(static_cast<std::int32_t>(lista.size()));
        for (S_EsforcosCombinacao& e : lista) {
            char* r = Registrar(e);
            std::memset(r + offsetof(S_EsforcosCombinacao, ProximaEntrada), 0, sizeof e.ProximaEntrada);
        }
    }
    // A plain record as it is in memory, after its size.
    template <class T> void Bruto(T& r) { Registrar(r); }
    void Bytes(std::vector<std::uint8_t>& b) {
        I32(static_cast<std::int32_t>(b.size()));
        if (!b.empty()) std::memcpy(Abrir(b.size()), b.data(), b.size());
    }
    void Falhar() {}
    // Where each part of the model begins, noted when asked for: a comparison resumes there
    // whatever an earlier part held.
    void Secao(Nivel) {
        if (secoes_) secoes_->push_back(static_cast<std::size_t>(p_ - dados_.data()));
    }
    void NotarSecoes(std::vector<std::size_t>* secoes) { secoes_ = secoes; }
    template <class F> void NoNivel(Nivel, F&& campos) { campos(); }
    static constexpr bool Lendo = false;

private:
    // Numbers are copied as they are in memory: records are stored as in memory anyway.
    static_assert(std::endian::native == std::endian::little);

    void Inteiro(std::uint32_t u) { std::memcpy(Abrir(4), &u, 4); }
    // Its size, then its bytes; where the bytes went.
    template <class T> char* Registrar(const T& r) {
        I32(static_cast<std::int32_t>(sizeof r));
        char* d = Abrir(sizeof r);
        std::memcpy(d, &r, sizeof r);
        return d;
    }
    // Room for n bytes at the end; where they go.
    char* Abrir(std::size_t n) {
        if (static_cast<std::size_t>(fim_ - p_) < n) Crescer(n);
        char* d = p_;
        p_ += n;
        return d;
    }
    void Crescer(std::size_t n) {
        const std::size_t usado = static_cast<std::size_t>(p_ - dados_.data());
        std::size_t tamanho = dados_.size() + Fatia;
        if (tamanho > dados_.capacity() && usado + n <= dados_.capacity()) tamanho = dados_.capacity();
        dados_.resize(std::max(tamanho, usado + n));
        p_ = dados_.data() + usado;
        fim_ = dados_.data() + dados_.size();
    }

    static constexpr std::size_t Fatia = 64 * 1024;
    std::string dados_;
    char* p_;
    char* fim_;
    std::vector<std::size_t>* secoes_ = nullptr;
};

// Reads the fields back. Any shortfall, missing terminator, impossible count or reference
// outside its list marks the read as failed; later fields then read as zero.
class Leitor {
public:
    Leitor(const std::string& dados, CModelo* modelo) : d_(dados), modelo_(modelo) {}

    bool Ok() const { return ok_; }
    bool NoFim() const { return p_ == d_.size(); }
    void Falhar() { ok_ = false; }
    template <class F> void NoNivel(Nivel, F&& campos) { campos(); }
    void Secao(Nivel) {}
    static constexpr bool Lendo = true;
    // The stored count of a list, against which references into it are checked.
    void DefinirContagem(TipoRef tipo, std::int32_t n) { contagens_[tipo] = n; }
    std::int32_t Contagem(TipoRef tipo) const { return contagens_[tipo]; }
    // Entities are resolved only while applying (with a model); checking resolves to null.
    bool Aplicando() const { return modelo_ != nullptr; }

    void I32(std::int32_t& v) {
        v = 0;
        if (!Tem(4)) return;
        const auto* b = reinterpret_cast<const unsigned char*>(d_.data() + p_);
        v = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                      std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
        p_ += 4;
    }
    void F32(float& v) {
        std::int32_t i;
        I32(i);
        const auto u = static_cast<std::uint32_t>(i);
        std::memcpy(&v, &u, 4);
    }
    void F64(double& v) {
        std::int32_t baixo, alto;
        I32(baixo);
        I32(alto);
        const std::uint64_t u =
            std::uint64_t(static_cast<std::uint32_t>(alto)) << 32 | static_cast<std::uint32_t>(baixo);
        std::memcpy(&v, &u, 8);
    }
    void U8(std::uint8_t& v) {
        v = 0;
        if (!Tem(1)) return;
        v = static_cast<std::uint8_t>(d_[p_++]);
    }
    void Bool(bool& v) {
        std::uint8_t b;
        U8(b);
        v = b != 0;
    }
    void ByteI32(std::uint8_t& v) {
        std::int32_t i;
        I32(i);
        v = static_cast<std::uint8_t>(i);
    }
    void Texto(std::string& t, std::size_t largura) {
        t.clear();
        if (!Tem(largura)) return;
        const char* inicio = d_.data() + p_;
        const void* zero = std::memchr(inicio, 0, largura);
        if (!zero) {
            ok_ = false;
            return;
        }
        t.assign(inicio, static_cast<const char*>(zero));
        p_ += largura;
    }
    void TextoC(char* t, std::size_t capacidade, std::size_t largura) {
        std::string s;
        Texto(s, largura);
        const std::size_t n = std::min(s.size(), capacidade - 1);
        std::memcpy(t, s.data(), n);
        std::memset(t + n, 0, capacidade - n);
    }
    void Contagem(std::int32_t& n, std::size_t minimo) {
        I32(n);
        if (n < 0 || static_cast<std::size_t>(n) > (d_.size() - p_) / minimo) {
            ok_ = false;
            n = 0;
        }
    }
    template <class T> void Ref(T*& e, TipoRef tipo, bool podeSerNulo) {
        std::int32_t numero, id;
        I32(numero);
        I32(id);
        e = nullptr;
        if (!ok_) return;
        if (numero == -1 && podeSerNulo) return;
        if (numero < 0 || numero >= contagens_[tipo]) {
            ok_ = false;
            return;
        }
        if (Aplicando()) e = static_cast<T*>(Lista(tipo).Item(numero));
    }
    void Registro(S_DadosDimensionamento& d) {
        std::int32_t tamanho;
        I32(tamanho);
        if (tamanho != static_cast<std::int32_t>(sizeof d)) ok_ = false;
        if (!Tem(sizeof d)) return;
        std::memcpy(&d, d_.data() + p_, sizeof d);
        p_ += sizeof d;
        d.ProximoRegistro = 0;
        d.Esforcos = 0;
    }
    void Esforcos(std::vector<S_EsforcosCombinacao>& lista) {
        std::int32_t n;
        Contagem(n, MinimoEsforco);
        lista.assign(static_cast<std::size_t>(n), S_EsforcosCombinacao{});
        for (S_EsforcosCombinacao& e : lista) {
            std::int32_t tamanho;
            I32(tamanho);
            if (tamanho != static_cast<std::int32_t>(sizeof e)) ok_ = false;
            if (!Tem(sizeof e)) return;
            std::memcpy(&e, d_.data() + p_, sizeof e);
            p_ += sizeof e;
            e.ProximaEntrada = 0;
        }
    }

    template <class T> void Bruto(T& r) {
        std::int32_t tamanho;
        I32(tamanho);
        if (tamanho != static_cast<std::int32_t>(sizeof r)) ok_ = false;
        if (!Tem(sizeof r)) return;
        std::memcpy(&r, d_.data() + p_, sizeof r);
        p_ += sizeof r;
    }
    void Bytes(std::vector<std::uint8_t>& b) {
        std::int32_t n;
        Contagem(n, 1);
        b.clear();
        if (!Tem(static_cast<std::size_t>(n))) return;
        b.assign(d_.data() + p_, d_.data() + p_ + n);
        p_ += static_cast<std::size_t>(n);
    }

private:
    bool Tem(std::size_t n) {
        if (ok_ && d_.size() - p_ >= n) return true;
        ok_ = false;
        return false;
    }
    CListaEntidades& Lista(TipoRef tipo) const {
        CGeometria& g = modelo_->Geometria;
        switch (tipo) {
        case RefNo:
            return g.Nos;
        case RefLayer:
            return g.Layers;
        default:
            return g.Barras;
        }
    }

    const std::string& d_;
    std::size_t p_ = 0;
    bool ok_ = true;
    CModelo* modelo_;
    std::int32_t contagens_[NumTiposRef] = {};
};

// Walks the model as the writer does and compares each field with the bytes an earlier
// snapshot holds in its place, by the field's level: what differs in the project's data, and
// whether any of it is what the analysis reads. A count or a size that differs leaves the rest
// of its part out of step: the part counts as differing, and the comparison resumes at the
// next part, where the earlier snapshot noted it began.
class Comparador {
public:
    Comparador(std::string_view antes, const std::vector<std::size_t>& secoes) : a_(antes), secoes_(secoes) {}

    bool Projeto() const { return projeto_; }
    bool Analise() const { return analise_; }
    // The walk is over: the earlier snapshot must end where the model did.
    void Concluir() {
        if (p_ != a_.size()) Diferenca();
    }

    void Secao(Nivel nivel) {
        if (k_ < secoes_.size()) {
            p_ = secoes_[k_];
            foraDePasso_ = false;
        } else {
            // A part the earlier snapshot did not note: nothing to compare it with.
            foraDePasso_ = true;
        }
        ++k_;
        nivel_ = secao_ = nivel;
        if (foraDePasso_) Diferenca();
    }
    template <class F> void NoNivel(Nivel nivel, F&& campos) {
        const Nivel antes = nivel_;
        nivel_ = std::min(antes, nivel);
        campos();
        nivel_ = antes;
    }
    static constexpr bool Lendo = false;

    void I32(const std::int32_t& v) { Valor(v); }
    void F32(const float& v) { Valor(v); }
    void F64(const double& v) { Valor(v); }
    void U8(const std::uint8_t& v) { Valor(v); }
    void Bool(const bool& v) { Valor(static_cast<std::uint8_t>(v ? 1 : 0)); }
    void ByteI32(const std::uint8_t& v) { Valor(static_cast<std::uint32_t>(v)); }
    // The text as the writer cuts it, then zeros to the width.
    void Texto(std::string_view t, std::size_t largura) {
        const std::size_t fim = std::min(t.find('\0'), std::min(t.size(), largura - 1));
        if (!Cabe(largura)) return;
        if (Olhar(false)) {
            const char* a = a_.data() + p_;
            bool igual = std::memcmp(a, t.data(), fim) == 0;
            for (std::size_t k = fim; igual && k < largura; ++k)
                igual = a[k] == '\0';
            if (!igual) Diferenca();
        }
        p_ += largura;
    }
    void Texto(const std::string& t, std::size_t largura) { Texto(std::string_view(t), largura); }
    void TextoC(const char* t, std::size_t capacidade, std::size_t largura) {
        Texto(std::string_view(t, strnlen(t, capacidade)), largura);
    }
    void Contagem(const std::int32_t& n, std::size_t) { Tamanho(n); }
    template <class T> void Ref(T* const& e, TipoRef, bool) {
        I32(e ? e->Numero : -1);
        I32(e ? e->Id : 0);
    }
    // The writer stores the chain's pointer slots as zero: they are passed over.
    void Registro(const S_DadosDimensionamento& d) {
        Tamanho(static_cast<std::int32_t>(sizeof d));
        Faixas(&d, sizeof d, offsetof(S_DadosDimensionamento, ProximoRegistro),
               offsetof(S_DadosDimensionamento, Esforcos) + sizeof d.Esforcos);
    }
    void Esforcos(const std::vector<S_EsforcosCombinacao>& lista) {
        Tamanho(static_cast<std::int32_t>(lista.size()));
        for (const S_EsforcosCombinacao& e : lista) {
            Tamanho(static_cast<std::int32_t>(sizeof e));
            Faixas(&e, sizeof e, offsetof(S_EsforcosCombinacao, ProximaEntrada),
                   offsetof(S_EsforcosCombinacao, ProximaEntrada) + sizeof e.ProximaEntrada);
        }
    }
    template <class T> void Bruto(const T& r) {
        Tamanho(static_cast<std::int32_t>(sizeof r));
        Faixas(&r, sizeof r, sizeof r, sizeof r);
    }
    void Bytes(const std::vector<std::uint8_t>& b) {
        Tamanho(static_cast<std::int32_t>(b.size()));
        Faixas(b.data(), b.size(), b.size(), b.size());
    }
    void Falhar() {}

private:
    void Diferenca() {
        if (nivel_ == Nivel::Sessao) return;
        projeto_ = true;
        if (nivel_ == Nivel::Analise) analise_ = true;
    }
    // Whether the next n bytes are there to compare; else the rest of the part is out of step.
    bool Cabe(std::size_t n) {
        if (foraDePasso_) return false;
        if (a_.size() - p_ >= n) return true;
        ForaDePasso();
        return false;
    }
    // Whether a field of this level still needs a look: none for the session's, none once its
    // level is known to differ; a count always, which keeps the walk in step.
    bool Olhar(bool contagem) const {
        if (nivel_ == Nivel::Sessao || analise_) return false;
        return contagem || !projeto_ || nivel_ == Nivel::Analise;
    }
    template <class T> void Valor(const T& v) {
        if (!Cabe(sizeof v)) return;
        if (Olhar(false) && std::memcmp(a_.data() + p_, &v, sizeof v) != 0) Diferenca();
        p_ += sizeof v;
    }
    // A count or a size: one that differs puts the rest of the part out of step.
    void Tamanho(std::int32_t n) {
        if (!Cabe(sizeof n)) return;
        if (Olhar(true) && std::memcmp(a_.data() + p_, &n, sizeof n) != 0) {
            ForaDePasso();
            return;
        }
        p_ += sizeof n;
    }
    // n bytes, those from `de` to `ate` passed over.
    void Faixas(const void* dados, std::size_t n, std::size_t de, std::size_t ate) {
        if (!Cabe(n)) return;
        if (n > 0 && Olhar(false)) {
            const auto* b = static_cast<const char*>(dados);
            const char* a = a_.data() + p_;
            if (std::memcmp(a, b, de) != 0 || std::memcmp(a + ate, b + ate, n - ate) != 0) Diferenca();
        }
        p_ += n;
    }
    void ForaDePasso() {
        foraDePasso_ = true;
        const Nivel campo = nivel_;
        nivel_ = std::max(campo, secao_);
        Diferenca();
        nivel_ = campo;
    }

    std::string_view a_;
    const std::vector<std::size_t>& secoes_;
    std::size_t p_ = 0, k_ = 0;
    Nivel nivel_ = Nivel::Analise, secao_ = Nivel::Analise;
    bool foraDePasso_ = false, projeto_ = false, analise_ = false;
};

// ---------------------------------------------------------------- Records

// The base-entity fields, which every entity's record holds in this one form. Marca and
// PalavraReservaA are the drawing's and the axis's own: the axis record keeps them.
// Aux is a scratch value of commands and of the drawing; a node's Visivel is a mark of the
// last drawing, any other entity's is the user's, and the project keeps it.
template <class V> void CamposEntidade(V& v, CEntidade& e, Nivel visivel = Nivel::Projeto) {
    v.NoNivel(Nivel::Sessao, [&] { v.I32(e.Aux); });
    v.I32(e.Numero);
    v.I32(e.Id);
    v.I32(e.PalavraReservaB);
    v.NoNivel(Nivel::Sessao, [&] { v.Bool(e.Selecionado); });
    v.NoNivel(visivel, [&] { v.Bool(e.Visivel); });
    v.Bool(e.Habilitado);
}

// The displacements are results read back from the analysis's files (while the deformed shape
// shows, half of them its screen position); the design's bracing marks are no analysis input.
template <class V> void CamposNo(V& v, CPonto& n) {
    CamposEntidade(v, n, Nivel::Sessao);
    v.I32(n.MarcaAnalise);
    v.F32(n.X);
    v.F32(n.Y);
    v.F32(n.Z);
    for (std::int32_t& r : n.Restricoes)
        v.I32(r);
    for (float& m : n.Molas)
        v.F32(m);
    for (float& c : n.Cedimentos)
        v.F32(c);
    v.NoNivel(Nivel::Sessao, [&] {
        for (float& d : n.Deslocamentos)
            v.F32(d);
    });
    v.NoNivel(Nivel::Projeto, [&] { v.Bool(n.TravamentoLateral); });
    v.NoNivel(Nivel::Sessao, [&] {
        v.F32(n.TelaX);
        v.F32(n.TelaY);
        v.F32(n.TelaZ);
        v.U8(n.RegiaoTela);
    });
    v.NoNivel(Nivel::Projeto, [&] {
        v.Bool(n.TravadoY);
        v.Bool(n.TravadoZ);
    });
}

template <class V> void CamposLayer(V& v, CLayer& l) {
    CamposEntidade(v, l);
    v.Texto(l.Nome, TextoNome);
    v.I32(l.Cor);
    v.ByteI32(l.TipoLinha);
    v.ByteI32(l.Preenchimento);
    v.Bool(l.Protegido);
}

// Tela and Extremos hold start (x, y, z) then end (x, y, z); the file keeps them by axis.
// Both are worked out from the axis's position, the model's extent and the view.
template <class V> void CamposEixo(V& v, CEixo& e) {
    v.NoNivel(Nivel::Sessao, [&] {
        for (float* pontos : {e.Tela, e.Extremos})
            for (int eixo = 0; eixo < 3; ++eixo) {
                v.F32(pontos[eixo]);
                v.F32(pontos[eixo + 3]);
            }
    });
    v.I32(e.PalavraReservaA);
    CamposEntidade(v, e);
    v.I32(e.Marca);
    v.I32(e.Tipo);
    v.TextoC(e.Nome, sizeof e.Nome, TextoNomeEixo);
    for (float& p : e.Posicao)
        v.F32(p);
    v.Ref(e.Layer, RefLayer, true);
}

// What the analysis reads of a bar: its ends, type, material, section, releases, fixity and
// temperature (the section from the design record's own values, read here ahead of it). The
// rest of the design record, its forces, name, layer and combined member are the project's.
template <class V> void CamposBarra(V& v, CLinha& b) {
    v.NoNivel(Nivel::Projeto, [&] {
        v.I32(b.IdCombinada);
        v.I32(b.MarcaCombinada);
    });
    CamposEntidade(v, b);
    v.I32(b.NumeroNoInicial);
    v.I32(b.NumeroNoFinal);
    v.Ref(b.NoInicial, RefNo, false);
    v.Ref(b.NoFinal, RefNo, false);
    v.NoNivel(Nivel::Projeto, [&] { v.Ref(b.Layer, RefLayer, true); });
    S_DadosDimensionamento& d = *b.Dimensionamento;
    // The section values ahead of the record repeat the record's; the record read after
    // them has the last word.
    v.F32(d.Area);
    v.F32(b.ModuloElasticidade);
    v.F32(d.Ix);
    v.F32(b.ModuloCisalhamento);
    v.F32(d.Iz);
    v.F32(d.Iy);
    v.F32(b.CoeficienteDilatacao);
    v.F32(b.Poisson);
    v.F32(b.SemiRigidezInicial);
    v.F32(b.SemiRigidezFinal);
    v.I32(b.Tipo);
    v.NoNivel(Nivel::Projeto, [&] { v.TextoC(b.Nome, sizeof b.Nome, TextoNomeBarra); });
    v.F32(b.DeltaT);
    v.I32(b.TemperaturaIsolada);
    v.NoNivel(Nivel::Projeto, [&] {
        v.Registro(d);
        v.Esforcos(b.EsforcosCombinacoes);
    });
    for (bool& l : b.Liberacoes)
        v.Bool(l);
    v.I32(b.Reservado);
    v.Bytes(b.DadosExtras);
}

template <class V> void CamposDistribuida(V& v, CCDistribuida& c) {
    v.Ref(c.Barra, RefBarra, false);
    CamposEntidade(v, c);
    v.I32(c.Estado);
    for (std::int32_t& p : c.PalavrasReserva)
        v.I32(p);
    v.I32(c.Forma);
    v.Bool(c.DeForca);
    v.F64(c.Qi);
    v.F64(c.Qf);
    v.I32(c.Eixo);
}

template <class V> void CamposConcentrada(V& v, CCConcentrada& c) {
    v.Ref(c.No, RefNo, false);
    CamposEntidade(v, c);
    v.I32(c.Estado);
    for (float& f : c.F)
        v.F32(f);
    for (float& m : c.M)
        v.F32(m);
}

// Whether its list shows it and whether its bars still agree are worked out by the drawing and
// the checks.
template <class V> void CamposVigaMista(V& v, CVM& vm) {
    v.Bruto(*vm.Dados);
    v.NoNivel(Nivel::Sessao, [&] { v.U8(vm.Visivel); });
    v.I32(vm.Bloqueada);
    v.NoNivel(Nivel::Sessao, [&] { v.U8(vm.Inconsistente); });
    v.Bytes(vm.Arquivo);
}

template <class V> void CamposGrupo(V& v, CGrupo& g) {
    CamposEntidade(v, g);
    v.Texto(g.Nome, TextoNomeGrupo);
    v.I32(g.Marcador);
}

template <class V> void CamposPilar(V& v, CPilar1& p) {
    CamposEntidade(v, p);
    v.Texto(p.Nome, TextoNomeGrupo);
    v.I32(p.DirecaoB1B2);
    std::int32_t n = static_cast<std::int32_t>(p.Nos.size());
    v.Contagem(n, MinimoNoPilar);
    p.Nos.resize(static_cast<std::size_t>(n));
    for (auto& no : p.Nos) {
        if (!no) no = std::make_unique<S_NoPilar>();
        v.Bruto(*no);
    }
}

template <class V> void CamposVista(V& v, CVista2& w) {
    CamposEntidade(v, w);
    v.F32(w.Escala);
    v.F32(w.Fator);
    v.F32(w.OrigemX);
    v.F32(w.OrigemY);
    for (auto& linha : w.Matriz)
        for (float& f : linha)
            v.F32(f);
    v.Texto(w.Nome, TextoNomeVista);
    auto n = static_cast<std::int32_t>(w.Barras.size());
    v.Contagem(n, 4);
    w.Barras.resize(static_cast<std::size_t>(n));
    for (std::int32_t& id : w.Barras)
        v.I32(id);
}

template <class V> void CamposLigacao(V& v, SInstantaneoLigacao& l) {
    auto n = static_cast<std::int32_t>(l.Barras.size());
    v.Contagem(n, 8);
    if (n > SInstantaneoLigacao::MaximoBarras) {
        v.Falhar();
        n = 0;
    }
    l.Barras.resize(static_cast<std::size_t>(n));
    for (CLinha*& b : l.Barras)
        v.Ref(b, RefBarra, false);
    v.Ref(l.No, RefNo, false);
    v.I32(l.Familia);
    for (std::int32_t& d : l.Dados)
        v.I32(d);
    n = static_cast<std::int32_t>(l.Razoes.size());
    v.Contagem(n, 4);
    l.Razoes.resize(static_cast<std::size_t>(n));
    for (float& r : l.Razoes)
        v.F32(r);
    n = static_cast<std::int32_t>(l.Acos.size());
    v.Contagem(n, MinimoAco);
    l.Acos.resize(static_cast<std::size_t>(n));
    for (SInstantaneoLigacao::SAco& a : l.Acos) {
        v.Texto(a.Nome, TextoLongo);
        v.Texto(a.Grau, TextoLongo);
        v.F32(a.Fy);
        v.F32(a.Fu);
    }
    n = static_cast<std::int32_t>(l.Linhas.size());
    v.Contagem(n, TextoLongo);
    l.Linhas.resize(static_cast<std::size_t>(n));
    for (std::string& t : l.Linhas)
        v.Texto(t, TextoLongo);
}

// What the project keeps beyond the snapshot: the unit codes, the analysis's options and the
// self-weight state, then the report's heading, the floor plug-ins' stream, the structure
// generator's record, the locked load states and two limits of the design. A plug-in reaches
// them through its host operations: its run compares them too, and its undo step puts them back.
template <class V> void CamposExtras(V& v, CModelo& m) {
    S_OpcoesModelo& o = m.Opcoes;
    v.Secao(Nivel::Analise);
    // The unit codes, which a plug-in may set (its values are then read in them): its undo step
    // puts them back before the model's values are read.
    std::int32_t comprimento = UnidadeComprimentoAtual, forca = UnidadeForcaAtual;
    v.I32(comprimento);
    v.I32(forca);
    if constexpr (V::Lendo) {
        UnidadeComprimentoAtual = static_cast<std::int16_t>(comprimento);
        UnidadeForcaAtual = static_cast<std::int16_t>(forca);
    }
    v.Bool(o.EfeitoTemperatura);
    v.F32(o.BetaTemperatura);
    v.F32(o.DeltaTTemperatura);
    v.I32(o.Reservado1);
    v.I32(o.MaxCiclos);
    v.F32(o.ToleranciaConvergencia);
    v.I32(o.Reservado2);
    v.F32(o.FatorRigidez);
    v.I32(o.AplicarFatorRigidez);
    v.I32(o.AnaliseSegundaOrdem);
    v.I32(o.ApenasCabos);
    v.Bool(o.AtualizarPesoProprio);
    v.Texto(m.NomeEstadoPesoProprio, TextoNome);
    v.Secao(Nivel::Projeto);
    {
        v.F32(o.AnguloFolgaCombinadas);
        v.F32(o.B1B2MinDesl);
        for (char* campo : {m.Cliente, m.Obra, m.Trabalho, m.Responsavel})
            v.TextoC(campo, sizeof m.Cliente, sizeof m.Cliente);
        v.Bytes(m.DadosPavimento);
        S_DadosGeracao& d = m.Geometria.DadosGeracao;
        for (double& x : d.Valores)
            v.F64(x);
        v.I32(d.Inteiro1);
        v.F64(d.Valor10);
        v.U8(d.Marca1);
        v.I32(d.Inteiro2);
        v.U8(d.Marca2);
        v.I32(d.Inteiro3);
        v.I32(d.Inteiro4);
        for (std::vector<std::int32_t>* lista : {&m.Geometria.ListaGeracao1, &m.Geometria.ListaGeracao2}) {
            auto n = static_cast<std::int32_t>(lista->size());
            v.Contagem(n, 4);
            lista->resize(static_cast<std::size_t>(n));
            for (std::int32_t& x : *lista)
                v.I32(x);
        }
        plat::ListaTextos& travados = m.Carregamentos.EstadosTravados;
        std::vector<std::string> nomes = travados.Linhas();
        auto n = static_cast<std::int32_t>(nomes.size());
        v.Contagem(n, TextoNome);
        nomes.resize(static_cast<std::size_t>(n));
        for (std::string& nome : nomes)
            v.Texto(nome, TextoNome);
        if constexpr (V::Lendo) {
            travados.Clear();
            for (const std::string& nome : nomes)
                travados.Add(nome);
        }
    }
}

std::string DadosExtras(CModelo& m, std::vector<std::size_t>* secoes = nullptr) {
    Gravador g(1024 + m.DadosPavimento.size(), std::string());
    g.NotarSecoes(secoes);
    CamposExtras(g, m);
    return g.Concluir();
}

// ---------------------------------------------------------------- Reading

// Reads a whole snapshot: with `aplicar` false into scratch entities, only to check it;
// with `aplicar` true into the model (the file has passed the check already).
class LeitorInstantaneo {
public:
    LeitorInstantaneo(CGfx3D& vista, const std::string& dados, bool aplicar, const CConversaoUnidades& conversao)
        : vista_(vista), m_(*vista.Modelo), l_(dados, aplicar ? vista.Modelo.get() : nullptr),
          aplicar_(aplicar), conversao_(conversao) {}

    // Why the check failed, "" when it passed.
    bool Ler() {
        std::int32_t modificado, analisado;
        l_.I32(modificado);
        l_.I32(analisado);
        if (aplicar_) {
            vista_.DefinirAlterado(modificado != 0);
            m_.Analisado = analisado != 0;
        }
        LerNos();
        LerEstados();
        LerLayers();
        LerEixos();
        LerBarras();
        LerCombinadas();
        LerDistribuidas();
        LerConcentradas();
        LerLigacoes();
        if (l_.Ok() && !l_.NoFim()) LerCombinacoes();
        if (l_.Ok() && !l_.NoFim()) LerDimensionamento();
        if (l_.Ok() && !l_.NoFim()) LerPressao();
        if (l_.Ok() && !l_.NoFim()) LerGeracoes();
        if (l_.Ok() && !l_.NoFim()) LerVistas();
        return l_.Ok() && l_.NoFim();
    }

    std::int32_t LayersGuardados() const { return l_.Contagem(RefLayer); }

private:
    // The i-th record goes into the entity at position i, or into a new one appended; the
    // entities past the stored count are freed when `removerExcedentes`.
    template <class T, class Criar, class Campos>
    void LerLista(TipoRef tipo, std::size_t minimo, CListaEntidades& lista, bool removerExcedentes,
                  Criar criar, Campos campos) {
        std::int32_t n;
        l_.Contagem(n, minimo);
        if (tipo != NumTiposRef) l_.DefinirContagem(tipo, n);
        std::unique_ptr<T> rascunho;
        for (int i = 0; i < n && l_.Ok(); ++i) {
            T* e = nullptr;
            if (!aplicar_) {
                if (!rascunho) rascunho = criar();
                e = rascunho.get();
            } else if (i < lista.Count()) {
                e = static_cast<T*>(lista.Item(i));
            } else {
                auto novo = criar();
                e = novo.get();
                lista.Add(novo.release());
            }
            campos(*e);
            e->Selecionado = false;
        }
        if (aplicar_ && removerExcedentes)
            while (lista.Count() > n)
                lista.Liberar(lista.Count() - 1);
    }

    void LerNos() {
        LerLista<CPonto>(
            RefNo, MinimoNo, m_.Geometria.Nos, true, [] { return std::make_unique<CPonto>(false); },
            [&](CPonto& n) {
                CamposNo(l_, n);
                if (aplicar_ && conversao_.Ativa()) conversao_.No(n);
            });
    }

    void LerEstados() {
        std::int32_t n;
        l_.Contagem(n, MinimoEstado);
        // The state list is never empty.
        if (n < 1) l_.Falhar();
        std::vector<std::string> nomes(static_cast<std::size_t>(n));
        for (std::string& nome : nomes)
            l_.Texto(nome, TextoNome);
        if (!aplicar_) return;
        CCarregamentos& c = m_.Carregamentos;
        c.NomesEstados.Clear();
        for (const std::string& nome : nomes)
            c.NomesEstados.Add(nome);
        if (c.GetEstadoAtual() >= n) c.SetEstadoAtual(n - 1);
    }

    void LerLayers() {
        // Layers past the stored count stay: bars and axes may keep pointing at them.
        LerLista<CLayer>(
            RefLayer, MinimoLayer, m_.Geometria.Layers, false, [] { return std::make_unique<CLayer>(false); },
            [&](CLayer& l) { CamposLayer(l_, l); });
    }

    void LerEixos() {
        LerLista<CEixo>(
            NumTiposRef, MinimoEixo, m_.Geometria.Eixos, true, [] { return std::make_unique<CEixo>(false); },
            [&](CEixo& e) {
                CamposEixo(l_, e);
                if (aplicar_ && conversao_.Ativa()) conversao_.Eixo(e);
            });
    }

    void LerBarras() {
        CListaLinhas& barras = m_.Geometria.Barras;
        // What the bar record does not hold (the design data's memberships, read after the
        // bars when the snapshot has them) stays with the bar of the same identity, wherever it
        // stands now, rather than with whatever bar takes its position.
        struct SFora {
            std::int32_t IdGrupo, IdVigaMista;
        };
        std::unordered_map<std::int32_t, SFora> fora;
        if (aplicar_)
            for (CEntidade* e : barras) {
                auto* b = static_cast<CLinha*>(e);
                fora[b->Id] = {b->IdGrupo, b->IdVigaMista};
            }
        LerLista<CLinha>(
            RefBarra, MinimoBarra, barras, true,
            [&] {
                auto b = std::make_unique<CLinha>(false);
                barras.AplicarMaterialPadrao(*b);
                return b;
            },
            [&](CLinha& b) {
                const std::int32_t idAnterior = b.Id;
                CamposBarra(l_, b);
                if (!aplicar_) return;
                if (b.Id != idAnterior) {
                    auto it = fora.find(b.Id);
                    const SFora vazio{-1, -1};
                    const SFora& f = it != fora.end() ? it->second : vazio;
                    b.IdGrupo = f.IdGrupo;
                    b.IdVigaMista = f.IdVigaMista;
                }
                if (conversao_.Ativa()) conversao_.Barra(b);
            });
    }

    void LerCombinadas() {
        std::int32_t n, indice;
        l_.Contagem(n, 4);
        l_.I32(indice);
        std::vector<std::int32_t> ids(static_cast<std::size_t>(n));
        for (std::int32_t& id : ids)
            l_.I32(id);
        if (!aplicar_) return;
        m_.Geometria.Barras.Combinadas = std::move(ids);
        vista_.EnviarMensagemGfx("SETAR_CMB_INDEX", std::to_string(indice).c_str());
    }

    void LerDistribuidas() {
        LerLista<CCDistribuida>(
            NumTiposRef, MinimoDistribuida, m_.Carregamentos.Distribuidas, true,
            [] { return std::make_unique<CCDistribuida>(false); },
            [&](CCDistribuida& c) {
                CamposDistribuida(l_, c);
                if (aplicar_ && conversao_.Ativa()) conversao_.Distribuida(c);
            });
    }

    void LerConcentradas() {
        LerLista<CCConcentrada>(
            NumTiposRef, MinimoConcentrada, m_.Carregamentos.Concentradas, true,
            [] { return std::make_unique<CCConcentrada>(false); },
            [&](CCConcentrada& c) {
                CamposConcentrada(l_, c);
                if (aplicar_ && conversao_.Ativa()) conversao_.Concentrada(c);
            });
    }

    void LerLigacoes() {
        CListaLigacoes& lista = m_.Geometria.Ligacoes;
        std::int32_t n;
        l_.Contagem(n, MinimoLigacao);
        // Without the connection code's part no stored connection can be put back.
        if (n > 0 && !vista_.LigacoesInstantaneo.Aplicar) l_.Falhar();
        // The connection code puts its data back; the base-entity fields follow it, read into
        // the connection it put them in.
        CEntidade rascunho(false);
        for (int i = 0; i < n && l_.Ok(); ++i) {
            SInstantaneoLigacao dados;
            CamposLigacao(l_, dados);
            CEntidade* ligacao = &rascunho;
            if (aplicar_) {
                const int posicao = std::min(i, lista.Count());
                vista_.LigacoesInstantaneo.Aplicar(lista, posicao, dados);
                if (CEntidade* posta = lista.Item(posicao)) ligacao = posta;
            }
            CamposEntidade(l_, *ligacao);
            ligacao->Selecionado = false;
        }
        // Connections past the stored count point at bars and nodes that may be gone.
        if (aplicar_)
            while (lista.Count() > n)
                lista.Liberar(lista.Count() - 1);
    }

    // The combinations follow their load states back: a reordering or deletion of states
    // moved their factors too. The records stay at their addresses where they can.
    void LerCombinacoes() {
        std::int32_t marca, temperatura, n;
        l_.I32(marca);
        if (marca != MarcaCombinacoes) l_.Falhar();
        l_.I32(temperatura);
        l_.Contagem(n, MinimoCombinacao);
        CListaCombinacoes& lista = m_.Combinacoes;
        for (int i = 0; i < n && l_.Ok(); ++i) {
            S_Combinacao c{};
            l_.Bruto(c);
            if (!aplicar_ || !l_.Ok()) continue;
            S_Combinacao* destino = i < lista.Count() ? lista.Combinacao(i) : lista.Adicionar("");
            *destino = c;
        }
        if (!aplicar_) return;
        while (lista.Count() > n)
            lista.Excluir(lista.Count() - 1);
        m_.Opcoes.EstadoTemperatura = temperatura;
    }

    // The design data: a deleted composite beam, group or column comes back whole (a beam with
    // its record and the program's data file), a new one goes, and each bar is back in them.
    void LerDimensionamento() {
        std::int32_t marca, n;
        l_.I32(marca);
        if (marca != MarcaDimensionamento) l_.Falhar();
        l_.Contagem(n, MinimoVigaMista);
        std::vector<std::unique_ptr<CVM>> vigas;
        for (int i = 0; i < n && l_.Ok(); ++i) {
            auto viga = std::make_unique<CVM>(0);
            CamposVigaMista(l_, *viga);
            vigas.push_back(std::move(viga));
        }
        l_.Contagem(n, MinimoGrupo);
        std::vector<std::unique_ptr<CGrupo>> grupos;
        for (int i = 0; i < n && l_.Ok(); ++i) {
            grupos.push_back(std::make_unique<CGrupo>(false));
            CamposGrupo(l_, *grupos.back());
            grupos.back()->Selecionado = false;
        }
        l_.Contagem(n, MinimoPilar);
        std::vector<std::unique_ptr<CPilar1>> pilares;
        for (int i = 0; i < n && l_.Ok(); ++i) {
            pilares.push_back(std::make_unique<CPilar1>(false));
            CamposPilar(l_, *pilares.back());
            pilares.back()->Selecionado = false;
        }
        // One pair per bar of the snapshot, in its order.
        l_.Contagem(n, 8);
        if (n != l_.Contagem(RefBarra)) l_.Falhar();
        std::vector<std::pair<std::int32_t, std::int32_t>> ids(static_cast<std::size_t>(n));
        for (auto& [grupo, viga] : ids) {
            l_.I32(grupo);
            l_.I32(viga);
        }
        if (!aplicar_ || !l_.Ok()) return;

        m_.Geometria.Barras.VigasMistas = std::move(vigas);
        m_.Grupos.Limpar();
        for (auto& g : grupos)
            m_.Grupos.Add(g.release());
        m_.Pilares.Limpar();
        for (auto& p : pilares)
            m_.Pilares.Add(p.release());
        CListaLinhas& barras = m_.Geometria.Barras;
        for (int i = 0; i < n && i < barras.Count(); ++i) {
            barras.Barra(i)->IdGrupo = ids[static_cast<std::size_t>(i)].first;
            barras.Barra(i)->IdVigaMista = ids[static_cast<std::size_t>(i)].second;
        }
    }

    // The wind module's dynamic pressure, a force per square metre in the snapshot's force unit:
    // undoing a confirmed pressure brings the one before it back.
    void LerPressao() {
        std::int32_t marca;
        double pressao;
        l_.I32(marca);
        if (marca != MarcaPressao) l_.Falhar();
        l_.F64(pressao);
        if (l_.Ok() && !std::isfinite(pressao)) l_.Falhar();
        if (!aplicar_ || !l_.Ok()) return;
        m_.PressaoDinamica = static_cast<double>(pressao * conversao_.Forca());
    }

    // Each bar's forces generation: an undone design comes back with the age of the forces it
    // was made from, so the design report still tells an old design from a current one.
    void LerGeracoes() {
        std::int32_t marca, n;
        l_.I32(marca);
        if (marca != MarcaGeracoes) l_.Falhar();
        l_.Contagem(n, 8);
        if (n != l_.Contagem(RefBarra)) l_.Falhar();
        std::vector<std::uint64_t> geracoes(static_cast<std::size_t>(l_.Ok() ? n : 0));
        for (std::uint64_t& g : geracoes) {
            std::int32_t baixo, alto;
            l_.I32(baixo);
            l_.I32(alto);
            g = static_cast<std::uint32_t>(baixo) | static_cast<std::uint64_t>(static_cast<std::uint32_t>(alto)) << 32;
        }
        if (!aplicar_ || !l_.Ok()) return;
        CListaLinhas& barras = m_.Geometria.Barras;
        for (int i = 0; i < n && i < barras.Count(); ++i)
            barras.Barra(i)->GeracaoEsforcosDimensionamento = geracoes[static_cast<std::size_t>(i)];
    }

    // The stored views: a view added, replaced or removed is back as it was.
    void LerVistas() {
        std::int32_t marca, n;
        l_.I32(marca);
        if (marca != MarcaVistas) l_.Falhar();
        l_.Contagem(n, MinimoVista);
        std::vector<std::unique_ptr<CVista2>> vistas;
        for (int i = 0; i < n && l_.Ok(); ++i) {
            vistas.push_back(std::make_unique<CVista2>(false));
            CamposVista(l_, *vistas.back());
            vistas.back()->Selecionado = false;
        }
        if (!aplicar_ || !l_.Ok()) return;
        CListaVistas& lista = m_.Geometria.Vistas;
        lista.Limpar();
        for (auto& w : vistas)
            lista.Add(w.release());
    }

    CGfx3D& vista_;
    CModelo& m_;
    Leitor l_;
    bool aplicar_;
    const CConversaoUnidades& conversao_;
};

// ---------------------------------------------------------------- Helpers

bool NomeEmUso(const CGfx3D& v, const std::string& nome) {
    return v.ListaDesfazer.IndexOf(nome) >= 0 || v.ListaRefazer.IndexOf(nome) >= 0 ||
           plat::ArquivoExiste(nome);
}

// "_" + milliseconds of the day + extension; a name already taken (a second snapshot in the
// same millisecond) gets "_" and a counter before the extension.
std::string NovoNome(const CGfx3D& v, const char* extensao) {
    const std::string base =
        v.PastaDesfazer + "_" + std::to_string(plat::RelogioAtual().MilissegundosDoDia());
    std::string nome = base + extensao;
    for (int k = 1; NomeEmUso(v, nome); ++k)
        nome = base + "_" + std::to_string(k) + extensao;
    return nome;
}

void RemoverUltimo(CGfx3D& v, plat::ListaTextos& lista) {
    const int ultimo = lista.Count() - 1;
    v.GravacaoDesfazer.Cancelar(lista[ultimo]);
    plat::ApagarArquivo(lista[ultimo]);
    v.EsquecerInstantaneo(lista[ultimo]);
    lista.Delete(ultimo);
}

// Reads the newest snapshot of the list back and drops it, whatever the read gave.
bool LerPrimeiro(CGfx3D& v, plat::ListaTextos& lista) {
    if (lista.Count() == 0) return false;
    const std::string nome = lista[0];
    const bool lido = v.LerInstantaneo(nome);
    plat::ApagarArquivo(nome);
    v.EsquecerInstantaneo(nome);
    lista.Delete(0);
    return lido;
}

// Snapshots whose write failed on the writer's thread: as with a file that cannot be
// created, the command went on without its undo point, which leaves the list. True when any.
bool RelatarFalhasGravacao(CGfx3D& v) {
    const std::vector<std::string> falhas = v.GravacaoDesfazer.Falhas();
    for (const std::string& nome : falhas) {
        const int i = v.ListaDesfazer.IndexOf(nome);
        if (i >= 0) v.ListaDesfazer.Delete(i);
        v.EsquecerInstantaneo(nome);
        v.EscreverMensagem("Não foi possível gravar o arquivo de desfazer: " + nome);
    }
    return !falhas.empty();
}

void AvisarFalhaGravacao(const std::string& nome) {
    plat::Ui().MostrarMensagem("Não foi possível gravar o arquivo de desfazer:\n" + nome +
                               "\n\nA operação foi cancelada e a estrutura não foi alterada.");
}

} // namespace

void CGfx3D::IniciarDesfazer() {
    // Snapshots of an earlier start are not wanted any more, written or not.
    GravacaoDesfazer.CancelarTodas();
    GravacaoDesfazer.Falhas();
    ComandoSuspenso = sComando{};
    NomeComandoSuspenso.clear();
    ListaDesfazer.Clear();
    ListaRefazer.Clear();
    UnidadesInstantaneos.clear();
    ExtrasInstantaneos.clear();
    DesfazerAtivo = 1;

    const std::string base = plat::PastaTrabalho();
    PastaDesfazer = base.empty() ? std::string() : base + "qm3d_desfaz/";
    bool pronta = false;
    if (!PastaDesfazer.empty()) {
        // Only a real folder: a link there would send the deletions elsewhere.
        std::error_code ec;
        std::filesystem::path nativo = plat::CaminhoNativo(PastaDesfazer).parent_path();
        const auto estado = std::filesystem::symlink_status(nativo, ec);
        if (std::filesystem::is_directory(estado))
            pronta = true;
        else if (!std::filesystem::exists(estado))
            pronta = plat::CriarPastas(PastaDesfazer);
    }
    if (!pronta) {
        plat::Ui().MostrarMensagem(
            "Não foi possível criar uma pasta temporária.\nO recurso de Desfazer e Refazer "
            "ficaram desabilitados.");
        DesfazerAtivo = 0;
    }
    ApagarArquivosDesfazer();
    AtualizarBotoesDesfazer();
    // A model already there (built before the undo started) gets its first snapshot's buffer
    // made meanwhile, as an opened one does.
    if (Modelo && Modelo->Geometria.Barras.Count() > 0) PrepararReservaDesfazer();
}

void CGfx3D::SalvarDesfazer() {
    if (!DesfazerAtivo) {
        AtualizarBotoesDesfazer();
        // The change still has to count, or closing would not offer to save it.
        DefinirAlterado(true);
        return;
    }
    RelatarFalhasGravacao(*this);
    ApagarLista(ListaRefazer);
    const std::string nome = NovoNome(*this, ".dez");
    // The bytes now, the file on the writer's thread. The command goes on without an undo
    // point rather than not at all.
    if (Modelo && GravacaoDesfazer.Enfileirar(nome, DadosInstantaneo())) {
        ListaDesfazer.Insert(0, nome);
        UnidadesInstantaneos[nome] = {UnidadeComprimentoAtual, UnidadeForcaAtual};
    } else {
        EscreverMensagem("Não foi possível gravar o arquivo de desfazer: " + nome);
    }
    while (ListaDesfazer.Count() >= 25)
        RemoverUltimo(*this, ListaDesfazer);
    AtualizarBotoesDesfazer();
    DefinirAlterado(true);
}

namespace {

// Undo and redo are one move: the current model goes to the front of one list (at most 25
// kept) and the first snapshot of the other list is read back. With nothing to read back
// nothing moves: a snapshot written then would only push a real state out of the full list.
bool TrocarInstantaneo(CGfx3D& v, const char* extensao, plat::ListaTextos& destino, plat::ListaTextos& origem) {
    v.FecharLoteExterno(); // the model is read back whole
    // The snapshot to read back may still be on its way to the disk; one that did not get
    // there is no step to go back to.
    if (v.DesfazerAtivo && origem.Count() > 0) {
        v.GravacaoDesfazer.Aguardar(origem[0]);
        RelatarFalhasGravacao(v);
    }
    if (!v.DesfazerAtivo || origem.Count() == 0) {
        v.AtualizarBotoesDesfazer();
        return false;
    }
    const std::string nome = NovoNome(v, extensao);
    if (!v.GravarInstantaneo(nome)) {
        AvisarFalhaGravacao(nome);
        v.AtualizarBotoesDesfazer();
        return false;
    }
    // A plug-in's step puts back what the project keeps beyond the snapshot: the way back to
    // where it was does too.
    if (v.ExtrasInstantaneos.count(origem[0])) v.ExtrasInstantaneos[nome] = DadosExtras(*v.Modelo);
    destino.Insert(0, nome);
    while (destino.Count() > 25)
        RemoverUltimo(v, destino);
    const bool lido = LerPrimeiro(v, origem);
    v.AtualizarBotoesDesfazer();
    v.RecarregarPlanilhaExibida();
    v.Redesenhar();
    return lido;
}

} // namespace

bool CGfx3D::Desfazer() { return TrocarInstantaneo(*this, ".rez", ListaRefazer, ListaDesfazer); }

bool CGfx3D::Refazer() {
    // A redo snapshot was taken after its command: a layer it lacks is one the command
    // removed, so redo removes it again.
    struct Soltar {
        bool& f;
        explicit Soltar(bool& flag) : f(flag) { f = true; }
        ~Soltar() { f = false; }
    } soltar(soltarLayersAlem_);
    return TrocarInstantaneo(*this, ".dez", ListaDesfazer, ListaRefazer);
}

void CGfx3D::LimparDesfazer() {
    ApagarLista(ListaDesfazer);
    ApagarLista(ListaRefazer);
    RelatarFalhasGravacao(*this);
    AtualizarBotoesDesfazer();
    DefinirAlterado(false);
    // The project was saved while a plug-in runs: its end marks the model by what the file holds.
    if (Flags.PluginAtivo && antesDoPlugin_) {
        FecharLoteExterno();
        salvoNoPlugin_ = GuardarAntesExterno();
    }
}

int CGfx3D::AtualizarBotoesDesfazer() {
    std::uint8_t flags = 0;
    if (ListaDesfazer.Count() > 0) flags |= 1;
    if (ListaRefazer.Count() > 0) flags |= 2;
    if (DesfazerAtivo) flags |= 8;
    HabilitarShowLines();
    return OnMensagemGfx ? OnMensagemGfx("UNDO_HABILITAR", &flags) : 0;
}

void CGfx3D::ApagarLista(plat::ListaTextos& lista) {
    for (const std::string& nome : lista.Linhas()) {
        GravacaoDesfazer.Cancelar(nome);
        plat::ApagarArquivo(nome);
        EsquecerInstantaneo(nome);
    }
    lista.Clear();
}

void CGfx3D::AguardarDesfazer() {
    GravacaoDesfazer.AguardarTodas();
    if (RelatarFalhasGravacao(*this)) AtualizarBotoesDesfazer();
}

bool CGfx3D::GravarInstantaneo(const std::string& caminho) {
    if (!Modelo || caminho.empty()) return false;
    std::string dados = DadosInstantaneo();
    bool ok;
    {
        plat::GravacaoSegura arquivo(caminho);
        ok = arquivo.Aberto() && arquivo.Escrever(dados) && arquivo.Confirmar();
    }
    // The next command's snapshot fills memory already touched rather than new memory.
    GravacaoDesfazer.DevolverReserva(std::move(dados));
    if (!ok) return false;
    UnidadesInstantaneos[caminho] = {UnidadeComprimentoAtual, UnidadeForcaAtual};
    return true;
}

std::size_t CGfx3D::TamanhoPrevistoInstantaneo() const {
    if (!Modelo) return 0;
    const CModelo& m = *Modelo;
    // The fixed part of every record, each bar's per-combination entries, its group and
    // composite-beam identities and its forces generation, and a margin: the buffer hardly ever grows while filled.
    const CGeometria& geo = m.Geometria;
    std::size_t previsto =
        MinimoNo * std::size_t(geo.Nos.Count()) + MinimoLayer * std::size_t(geo.Layers.Count()) +
        MinimoEixo * std::size_t(geo.Eixos.Count()) + (MinimoBarra + 16) * std::size_t(geo.Barras.Count()) +
        MinimoEstado * std::size_t(m.Carregamentos.NomesEstados.Count()) +
        MinimoDistribuida * std::size_t(m.Carregamentos.Distribuidas.Count()) +
        MinimoConcentrada * std::size_t(m.Carregamentos.Concentradas.Count());
    for (CEntidade* e : geo.Barras)
        previsto += MinimoEsforco * static_cast<const CLinha*>(e)->EsforcosCombinacoes.size();
    return previsto + previsto / 16 + 65536;
}

void CGfx3D::PrepararReservaDesfazer() {
    if (DesfazerAtivo) GravacaoDesfazer.PrepararReserva(TamanhoPrevistoInstantaneo());
}

namespace {

// The whole snapshot, in its order, through the writer or the comparison (which walk it alike).
// Each part begins at a Secao, at its level.
template <class G> void DescreverModelo(CGfx3D& v, G& g) {
    CModelo& m = *v.Modelo;
    // References are written by Numero: every Numero must be the list position.
    m.RenumerarListas();
    std::int32_t modificado = v.Modificado ? 1 : 0, analisado = m.Analisado ? 1 : 0;
    g.Secao(Nivel::Sessao);
    g.I32(modificado);
    g.Secao(Nivel::Projeto);
    // Whether the results are the model's follows from what the analysis reads: a run's end
    // keeps the flag or clears it by that, whatever a model update the run asked for did to it.
    g.NoNivel(Nivel::Sessao, [&] { g.I32(analisado); });

    auto lista = [&g](CListaEntidades& l, auto campos) {
        const std::int32_t n = l.Count();
        g.Contagem(n, 0);
        for (CEntidade* e : l)
            campos(*e);
    };
    g.Secao(Nivel::Analise);
    lista(m.Geometria.Nos, [&](CEntidade& e) { CamposNo(g, static_cast<CPonto&>(e)); });
    const plat::ListaTextos& estados = m.Carregamentos.NomesEstados;
    const std::int32_t numeroEstados = estados.Count();
    g.Contagem(numeroEstados, 0);
    for (const std::string& nome : estados.Linhas())
        g.Texto(nome, TextoNome);
    g.Secao(Nivel::Projeto);
    lista(m.Geometria.Layers, [&](CEntidade& e) { CamposLayer(g, static_cast<CLayer&>(e)); });
    lista(m.Geometria.Eixos, [&](CEntidade& e) { CamposEixo(g, static_cast<CEixo&>(e)); });
    g.Secao(Nivel::Analise);
    lista(m.Geometria.Barras, [&](CEntidade& e) { CamposBarra(g, static_cast<CLinha&>(e)); });

    // The combined members, and the row of their list the window shows.
    g.Secao(Nivel::Projeto);
    const std::vector<std::int32_t>& combinadas = m.Geometria.Barras.Combinadas;
    const auto numeroCombinadas = static_cast<std::int32_t>(combinadas.size());
    g.Contagem(numeroCombinadas, 0);
    const std::int32_t linha = v.OnMensagemGfx ? v.OnMensagemGfx("PEGAR_CMB_INDEX", nullptr) : -1;
    g.NoNivel(Nivel::Sessao, [&] { g.I32(linha); });
    for (std::int32_t id : combinadas)
        g.I32(id);

    g.Secao(Nivel::Analise);
    lista(m.Carregamentos.Distribuidas,
          [&](CEntidade& e) { CamposDistribuida(g, static_cast<CCDistribuida&>(e)); });
    lista(m.Carregamentos.Concentradas,
          [&](CEntidade& e) { CamposConcentrada(g, static_cast<CCConcentrada&>(e)); });

    g.Secao(Nivel::Projeto);
    std::vector<std::pair<CEntidade*, SInstantaneoLigacao>> ligacoes;
    if (v.LigacoesInstantaneo.Descrever)
        for (CEntidade* e : m.Geometria.Ligacoes) {
            SInstantaneoLigacao dados;
            if (!v.LigacoesInstantaneo.Descrever(*e, dados)) continue;
            if (dados.Barras.size() > SInstantaneoLigacao::MaximoBarras)
                dados.Barras.resize(SInstantaneoLigacao::MaximoBarras);
            ligacoes.emplace_back(e, std::move(dados));
        }
    const auto numeroLigacoes = static_cast<std::int32_t>(ligacoes.size());
    g.Contagem(numeroLigacoes, 0);
    for (auto& [entidade, dados] : ligacoes) {
        CamposLigacao(g, dados);
        CamposEntidade(g, *entidade);
    }

    g.Secao(Nivel::Analise);
    g.I32(MarcaCombinacoes);
    g.I32(m.Opcoes.EstadoTemperatura);
    const std::int32_t numeroCombinacoes = m.Combinacoes.Count();
    g.Contagem(numeroCombinacoes, 0);
    for (int i = 0; i < m.Combinacoes.Count(); ++i)
        g.Bruto(*m.Combinacoes.Combinacao(i));

    // The composite beams are the analysis's too: it makes their construction combinations.
    const auto& vigas = m.Geometria.Barras.VigasMistas;
    g.Secao(Nivel::Analise);
    g.I32(MarcaDimensionamento);
    const auto numeroVigas = static_cast<std::int32_t>(vigas.size());
    g.Contagem(numeroVigas, 0);
    for (const auto& viga : vigas)
        CamposVigaMista(g, *viga);
    g.Secao(Nivel::Projeto);
    lista(m.Grupos, [&](CEntidade& e) { CamposGrupo(g, static_cast<CGrupo&>(e)); });
    lista(m.Pilares, [&](CEntidade& e) { CamposPilar(g, static_cast<CPilar1&>(e)); });
    g.Secao(Nivel::Analise);
    const std::int32_t numeroBarras = m.Geometria.Barras.Count();
    g.Contagem(numeroBarras, 0);
    for (CEntidade* e : m.Geometria.Barras) {
        const auto* b = static_cast<const CLinha*>(e);
        g.NoNivel(Nivel::Projeto, [&] { g.I32(b->IdGrupo); });
        g.I32(b->IdVigaMista);
    }
    g.Secao(Nivel::Projeto);
    g.I32(MarcaPressao);
    g.F64(m.PressaoDinamica);
    // How old each bar's forces are is the session's count.
    g.Secao(Nivel::Sessao);
    g.I32(MarcaGeracoes);
    g.Contagem(numeroBarras, 0);
    for (CEntidade* e : m.Geometria.Barras) {
        const std::uint64_t geracao = static_cast<const CLinha*>(e)->GeracaoEsforcosDimensionamento;
        g.I32(static_cast<std::int32_t>(static_cast<std::uint32_t>(geracao & 0xFFFFFFFFu)));
        g.I32(static_cast<std::int32_t>(static_cast<std::uint32_t>(geracao >> 32)));
    }
    g.Secao(Nivel::Projeto);
    g.I32(MarcaVistas);
    lista(m.Geometria.Vistas, [&](CEntidade& e) { CamposVista(g, static_cast<CVista2&>(e)); });
}

} // namespace

std::string CGfx3D::DadosInstantaneo() { return DadosInstantaneo(nullptr); }

std::string CGfx3D::DadosInstantaneo(std::vector<std::size_t>* secoes) {
    if (!Modelo) return {};
    Gravador g(TamanhoPrevistoInstantaneo(), GravacaoDesfazer.TomarReserva());
    g.NotarSecoes(secoes);
    DescreverModelo(*this, g);
    return g.Concluir();
}

namespace {

// The model now against the one before a run: whether the project's data differ, and whether
// what the analysis reads does.
struct SDiferenca {
    bool Projeto = false, Analise = false;
};

SDiferenca DiferencaDe(CGfx3D& v, const CGfx3D::SAntesExterno& antes) {
    SDiferenca d;
    {
        Comparador c(antes.Dados, antes.Secoes);
        DescreverModelo(v, c);
        c.Concluir();
        d = {c.Projeto(), c.Analise()};
    }
    if (d.Analise) return d;
    Comparador c(antes.Extras, antes.SecoesExtras);
    CamposExtras(c, *v.Modelo);
    c.Concluir();
    return {d.Projeto || c.Projeto(), c.Analise()};
}

} // namespace

CGfx3D::SAntesExterno CGfx3D::GuardarAntesExterno() {
    SAntesExterno a;
    if (!Modelo) return a;
    a.Dados = DadosInstantaneo(&a.Secoes);
    a.Extras = DadosExtras(*Modelo, &a.SecoesExtras);
    a.Unidades = {UnidadeComprimentoAtual, UnidadeForcaAtual};
    a.Desfazer = ListaDesfazer.Linhas();
    a.Analisado = Modelo->Analisado;
    a.Analisado2Ordem = Modelo->Analisado2Ordem;
    return a;
}

bool CGfx3D::AlteradoPeloPlugin() {
    if (!Flags.PluginAtivo || !antesDoPlugin_ || !Modelo || antesDoPlugin_->Dados.empty()) return false;
    // The snapshot renumbers the lists, which a batch of the run's additions must not see.
    FecharLoteExterno();
    return DiferencaDe(*this, salvoNoPlugin_ ? *salvoNoPlugin_ : *antesDoPlugin_).Projeto;
}

bool CGfx3D::ModeloAnalisado() {
    if (!Modelo || !Modelo->Analisado) return false;
    if (!Flags.PluginAtivo || !antesDoPlugin_ || antesDoPlugin_->Dados.empty()) return true;
    FecharLoteExterno();
    return !DiferencaDe(*this, *antesDoPlugin_).Analise;
}

// A plug-in changes the model through the host services, which take no snapshot: the model
// before its run becomes one undo step, in place of any steps commands it ran took meanwhile,
// and the model is brought up to date as an edit's is. Only what the project keeps counts:
// a run that changed the view or the selection alone changed nothing; one that changed what
// the analysis reads leaves the model not analysed, as drawing does, and one that did not
// leaves the analysis as it was (a model update the run asked for cleared the flag).
bool CGfx3D::ConcluirAlteracaoExterna(const SAntesExterno& antes) {
    const std::optional<SAntesExterno> salvo = std::exchange(salvoNoPlugin_, std::nullopt);
    if (!Modelo || antes.Dados.empty()) return false;
    const SDiferenca diferenca = DiferencaDe(*this, antes);
    if (!diferenca.Analise) {
        Modelo->Analisado = antes.Analisado;
        Modelo->Analisado2Ordem = antes.Analisado2Ordem;
    }
    // Saved while it ran: the model is modified when it is not what the file holds.
    const auto marcar = [&] { DefinirAlterado(!salvo || DiferencaDe(*this, *salvo).Projeto); };
    if (!diferenca.Projeto) {
        if (salvo) marcar();
        return false;
    }
    ModeloAlterado(diferenca.Analise ? 1 : 0);
    // The update regenerates the self-weight loads from the members' design records, which the
    // run may have changed (a profile, its weight): the loads are then the analysis's change.
    if (!diferenca.Analise && Modelo->Opcoes.AtualizarPesoProprio && DiferencaDe(*this, antes).Analise) {
        Modelo->Analisado = false;
        Modelo->Analisado2Ordem = false;
    }
    if (!DesfazerAtivo) {
        marcar();
        AtualizarBotoesDesfazer();
        return true;
    }
    RelatarFalhasGravacao(*this);
    while (ListaDesfazer.Count() > 0 && std::find(antes.Desfazer.begin(), antes.Desfazer.end(),
                                                  ListaDesfazer[0]) == antes.Desfazer.end()) {
        GravacaoDesfazer.Cancelar(ListaDesfazer[0]);
        plat::ApagarArquivo(ListaDesfazer[0]);
        EsquecerInstantaneo(ListaDesfazer[0]);
        ListaDesfazer.Delete(0);
    }
    ApagarLista(ListaRefazer);
    const std::string nome = NovoNome(*this, ".dez");
    plat::GravacaoSegura arquivo(nome);
    if (arquivo.Aberto() && arquivo.Escrever(antes.Dados) && arquivo.Confirmar()) {
        ListaDesfazer.Insert(0, nome);
        UnidadesInstantaneos[nome] = antes.Unidades;
        ExtrasInstantaneos[nome] = antes.Extras;
    } else {
        EscreverMensagem("Não foi possível gravar o arquivo de desfazer: " + nome);
    }
    while (ListaDesfazer.Count() >= 25)
        RemoverUltimo(*this, ListaDesfazer);
    AtualizarBotoesDesfazer();
    marcar();
    return true;
}

void CGfx3D::EsquecerInstantaneo(const std::string& nome) {
    UnidadesInstantaneos.erase(nome);
    ExtrasInstantaneos.erase(nome);
}

namespace {

// Drops the layers past the first `guardados` that no bar or axis uses; the current layer
// falls back to "0" when it goes.
void SoltarLayersAlem(CGeometria& g, std::int32_t guardados) {
    CListaLayer& layers = g.Layers;
    if (guardados < 1 || layers.Count() <= guardados) return;
    std::unordered_set<const CLayer*> emUso;
    for (CEntidade* e : g.Barras)
        emUso.insert(static_cast<CLinha*>(e)->Layer);
    for (CEntidade* e : g.Eixos)
        emUso.insert(static_cast<CEixo*>(e)->Layer);
    const CLayer* atual = layers.Layer(layers.GetLayerAtual());
    for (int i = layers.Count() - 1; i >= guardados; --i) {
        const CLayer* layer = layers.Layer(i);
        if (emUso.count(layer)) continue;
        if (layer == atual) atual = nullptr;
        layers.Liberar(i);
    }
    layers.Renumerar();
    if (!atual) atual = layers.Buscar("0");
    const int posicao = atual ? layers.IndexOf(atual) : 0;
    layers.SetLayerAtual(posicao < 0 ? 0 : posicao);
}

} // namespace

bool CGfx3D::LerInstantaneo(const std::string& caminho) {
    GravacaoDesfazer.Aguardar(caminho);
    std::string dados;
    if (!Modelo || !plat::LerArquivoInteiro(caminho, dados)) return false;

    const auto it = UnidadesInstantaneos.find(caminho);
    const SUnidadesInstantaneo de = it != UnidadesInstantaneos.end()
                                        ? it->second
                                        : SUnidadesInstantaneo{UnidadeComprimentoAtual, UnidadeForcaAtual};
    if (!LeitorInstantaneo(*this, dados, false,
                           CConversaoUnidades(de.Comprimento, de.Forca, UnidadeComprimentoAtual, UnidadeForcaAtual))
             .Ler()) {
        plat::Ui().MostrarMensagem("O arquivo de desfazer está danificado e não pôde ser lido:\n" + caminho +
                                   "\n\nA estrutura não foi alterada.");
        return false;
    }
    CModelo& m = *Modelo;
    // Written in memory by this run of the program, never damaged. Read first: the unit codes
    // it puts back are the ones the snapshot's values are in.
    if (const auto extras = ExtrasInstantaneos.find(caminho); extras != ExtrasInstantaneos.end()) {
        Leitor l(extras->second, Modelo.get());
        CamposExtras(l, m);
    }
    const CConversaoUnidades conversao(de.Comprimento, de.Forca, UnidadeComprimentoAtual, UnidadeForcaAtual);
    // Nothing may keep pointing at entities the snapshot frees.
    NoCursor = nullptr;
    Modelo->Travamentos.LimparAdjacencia();
    LeitorInstantaneo leitor(*this, dados, true, conversao);
    leitor.Ler();
    if (soltarLayersAlem_) SoltarLayersAlem(m.Geometria, leitor.LayersGuardados());
    m.Geometria.Barras.Renumerar();
    m.Geometria.Nos.Renumerar();
    const FuncaoGerarContorno contorno = GeradorContorno();
    for (CEntidade* e : m.Geometria.Barras) {
        auto* b = static_cast<CLinha*>(e);
        b->Grupo = b->IdGrupo >= 0 ? m.Grupos.BuscarPorId(b->IdGrupo) : nullptr;
        if (contorno) contorno(*b);
    }
    EnviarMensagemGfx("UPDATE_IHM", nullptr);
    return true;
}
