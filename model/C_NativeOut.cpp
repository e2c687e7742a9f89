// Writer of the native tagged stream.
#include "C_NativeIO.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Numeros.h"
#include "ServicosShell.h"

namespace {

// The banner after the magic: any text is accepted by the reader.
constexpr const char* BannerNativo = "Quelmar3D - arquivo de projeto";
// Files written as text end their lines with CR LF.
constexpr const char* FimLinha = "\r\n";

constexpr const char* AlfabetoDados = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Four characters of one 3-byte group, least significant digit first.
void CodificarGrupo(std::uint32_t n, std::string& saida) {
    // The group value stays below 2^24 = 64^4, so four base-64 digits hold it exactly. Bytes 0, 1,
    // 0 make 256 = 4 * 64 and come out as "AEAA".
    for (int i = 0; i < 4; ++i) {
        saida += AlfabetoDados[n % 64];
        n /= 64;
    }
}

} // namespace

// Encodes at most one line and ignores bytes past BytesPorLinhaDados, so the caller advances by
// that step. The padding does not show where the data ends; the exact size is in the "S=" line
// that EscreverDados writes first.
std::string CodificarLinhaDados(const std::uint8_t* dados, std::size_t n) {
    n = std::min(n, BytesPorLinhaDados);
    std::string linha;
    linha.reserve(CaracteresPorLinhaDados);
    std::string ultimoGrupo;
    for (std::size_t i = 0; i < n; i += 3) {
        // The first byte has the lowest weight, and bytes missing from a partial group count as
        // zero.
        std::uint32_t valor = dados[i];
        if (i + 1 < n) valor += 256u * dados[i + 1];
        if (i + 2 < n) valor += 65536u * dados[i + 2];
        ultimoGrupo.clear();
        CodificarGrupo(valor, ultimoGrupo);
        linha += ultimoGrupo;
    }
    // The last line is always 20 groups long: a whole last group is repeated, a partial
    // one is followed by zero groups.
    const std::string preenchimento = (n % 3 == 0 && !ultimoGrupo.empty()) ? ultimoGrupo : "AAAA";
    while (linha.size() < CaracteresPorLinhaDados)
        linha += preenchimento;
    return linha;
}

// Both modes pass through here so that a text stays one value: a line break left inside would
// split it over two lines in text mode. Breaks become blanks, which keeps the length.
std::string CNativeOut::TextoGravavel(std::string_view texto) {
    // Zero-terminated in memory: nothing after a zero byte belongs to the text.
    const std::size_t zero = texto.find('\0');
    if (zero != std::string_view::npos) texto = texto.substr(0, zero);
    std::string s(texto.substr(0, TamanhoMaximoTextoNativo));
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

CNativeOut::CNativeOut(std::string_view nomeArquivo, bool modoTexto, bool mostrarProgresso)
    : nomeArquivo_(nomeArquivo), modoTexto_(modoTexto), mostrarProgresso_(mostrarProgresso) {
    fluxo_ = std::make_unique<plat::GravacaoSegura>(nomeArquivo_);
    // Without a stream Aberto() is false and later writes do nothing. Clearing mostrarProgresso_
    // keeps Fechar from closing a progress display that was not started here.
    if (!fluxo_->Aberto()) {
        fluxo_.reset();
        mostrarProgresso_ = false;
        return;
    }
    if (mostrarProgresso_) ProgressoAtual().Iniciar("Salvando arquivo...", 0);
    // The magic has no tag and no line end, so in text mode the tag of the banner follows it on
    // the same line.
    Gravar(modoTexto_ ? "TEXT" : "BINA");
    EscreverTexto(BannerNativo);
}

// Closing here keeps the file only if FinalizarArquivo was called and no write failed; the result
// is lost, so a caller who needs it calls Fechar first.
CNativeOut::~CNativeOut() {
    Fechar();
}

bool CNativeOut::Aberto() const {
    return fluxo_ != nullptr && !falhou_ && !fechado_;
}

// Needs FinalizarArquivo first and does not close. A failure here is remembered, so the later
// Fechar discards the file instead of confirming it.
bool CNativeOut::Concluir() {
    if (fechado_ || !fluxo_) return false;
    if (!finalizado_ || falhou_) return false;
    if (!fluxo_->Concluir()) falhou_ = true;
    return !falhou_;
}

bool CNativeOut::Fechar() {
    // A second call, such as the destructor's after an explicit one, only repeats the first
    // result.
    if (fechado_) return gravado_;
    fechado_ = true;
    if (mostrarProgresso_) ProgressoAtual().Fechar();
    if (fluxo_) {
        // A stream without its end tag, or with a failed write, is discarded rather than
        // confirmed.
        if (finalizado_ && !falhou_)
            gravado_ = fluxo_->Confirmar();
        else
            fluxo_->Descartar();
        fluxo_.reset();
    }
    return gravado_;
}

// The output of both modes passes through here. After the first failure, the end tag or the
// closing, bytes are dropped silently, so the writing methods need not check each step.
void CNativeOut::Gravar(std::string_view bytes) {
    if (!Aberto() || finalizado_) return;
    if (!fluxo_->Escrever(bytes)) falhou_ = true;
}

void CNativeOut::GravarLinha(std::string_view linha) {
    std::string s(linha);
    s += FimLinha;
    Gravar(s);
}

void CNativeOut::GravarTag(int tag) {
    if (modoTexto_) {
        // These two tags are written as the character itself, the others as decimal numbers.
        if (tag == TAG_JANELA_VERSAO || tag == TAG_FIM_JANELA)
            GravarLinha(std::string(1, static_cast<char>(tag)));
        else
            GravarLinha(std::to_string(tag));
    } else {
        const char byte = static_cast<char>(tag);
        Gravar(std::string_view(&byte, 1));
    }
}

void CNativeOut::GravarInt32Binario(std::int32_t valor) {
    // Shifting the unsigned value fixes the order, lowest byte first, whatever the machine: 258 is
    // written as 02 01 00 00.
    const auto u = static_cast<std::uint32_t>(valor);
    const char bytes[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                           static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
    Gravar(std::string_view(bytes, 4));
}

// The text must come from TextoGravavel and have at most 254 characters, since its size plus one
// goes into a single byte. "ab" becomes 03 61 62 00.
void CNativeOut::GravarTextoBinario(std::string_view texto) {
    // Length byte (text plus terminator), the text and its zero byte.
    std::string s;
    s += static_cast<char>(texto.size() + 1);
    s += texto;
    s += '\0';
    Gravar(s);
}

void CNativeOut::EscreverByte(std::uint8_t valor) {
    GravarTag(TAG_BYTE);
    // Text mode writes the byte as signed, so 255 appears as -1; binary mode writes it unchanged.
    if (modoTexto_)
        GravarLinha(plat::FormatarC("%d", static_cast<int>(static_cast<std::int8_t>(valor))));
    else
        Gravar(std::string_view(reinterpret_cast<const char*>(&valor), 1));
}

void CNativeOut::EscreverInt(std::int32_t valor) {
    GravarTag(TAG_INT);
    if (modoTexto_)
        GravarLinha(plat::FormatarC("%d", static_cast<int>(valor)));
    else
        GravarInt32Binario(valor);
}

void CNativeOut::EscreverDouble(double valor) {
    GravarTag(TAG_DOUBLE);
    if (modoTexto_) {
        // 17 significant digits already identify a double, so 18 lose nothing.
        GravarLinha(plat::FormatarC("%.18g", valor));
    } else {
        std::uint64_t u;
        static_assert(sizeof u == sizeof valor);
        std::memcpy(&u, &valor, sizeof u);
        char bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
        Gravar(std::string_view(bytes, 8));
    }
}

void CNativeOut::EscreverTexto(std::string_view texto) {
    const std::string s = TextoGravavel(texto);
    GravarTag(TAG_TEXTO);
    if (modoTexto_)
        GravarLinha(s);
    else
        GravarTextoBinario(s);
}

void CNativeOut::GravarNome(int tag, std::string_view nome) {
    const std::string s = TextoGravavel(nome);
    GravarTag(tag);
    if (modoTexto_)
        GravarLinha(s);
    else
        GravarTextoBinario(s);
    // Blocks and entities share this count, which feeds the progress.
    ++blocosEscritos_;
    AvancarProgresso();
}

void CNativeOut::AvancarProgresso() {
    // Without a positive forecast there is no percentage, and the division is avoided. With 200
    // forecast, 50 written give 25%, and 250 are held at 100%.
    if (!mostrarProgresso_ || BlocosPrevistos <= 0) return;
    const long long percentual = static_cast<long long>(blocosEscritos_) * 100 / BlocosPrevistos;
    ProgressoAtual().DefinirProgresso(static_cast<int>(std::min<long long>(percentual, 100)));
}

void CNativeOut::IniciarBloco(std::string_view nome) {
    // Gravar would drop the bytes anyway; returning here also keeps the count and the progress
    // from moving.
    if (!Aberto() || finalizado_) return;
    GravarNome(TAG_INICIO_BLOCO, nome);
}

void CNativeOut::IniciarEntidade(std::string_view nome) {
    if (!Aberto() || finalizado_) return;
    GravarNome(TAG_INICIO_ENTIDADE, nome);
}

void CNativeOut::FinalizarBloco() {
    GravarTag(TAG_FIM_BLOCO);
    if (modoTexto_) GravarLinha("ENDBLK");
}

void CNativeOut::FinalizarEntidade() {
    GravarTag(TAG_FIM_ENTIDADE);
    if (modoTexto_) GravarLinha("ENDENT");
}

void CNativeOut::EscreverDados(const void* dados, std::size_t tamanho) {
    if (!Aberto() || finalizado_) return;
    if (tamanho > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
        (dados == nullptr && tamanho > 0)) {
        // Not representable in the stream: the file would be wrong, so it is not kept.
        falhou_ = true;
        return;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(dados);
    GravarTag(TAG_DADOS);
    if (!modoTexto_) {
        GravarInt32Binario(static_cast<std::int32_t>(tamanho));
        Gravar(std::string_view(reinterpret_cast<const char*>(bytes), tamanho));
        return;
    }
    // Rounded up: one byte past a full line takes another line, and no bytes give "S=0 L=0" with
    // no lines after it.
    const std::size_t linhas = (tamanho + BytesPorLinhaDados - 1) / BytesPorLinhaDados;
    GravarLinha(plat::FormatarC("S=%d L=%d", static_cast<int>(tamanho), static_cast<int>(linhas)));
    std::string bloco;
    // Aberto() is asked again so that encoding stops once a write has failed.
    for (std::size_t i = 0; i < tamanho && Aberto(); i += BytesPorLinhaDados) {
        bloco += CodificarLinhaDados(bytes + i, std::min(BytesPorLinhaDados, tamanho - i));
        bloco += FimLinha;
        // Lines are gathered to about 64 KiB per write, which bounds the memory for large data.
        if (bloco.size() >= 65536) {
            Gravar(bloco);
            bloco.clear();
        }
    }
    Gravar(bloco);
}

void CNativeOut::IniciarJanelaVersao(std::int32_t menor, std::int32_t maior) {
    GravarTag(TAG_JANELA_VERSAO);
    if (modoTexto_) {
        GravarLinha(plat::FormatarC("%d", static_cast<int>(menor)));
        GravarLinha(plat::FormatarC("%d", static_cast<int>(maior)));
    } else {
        GravarInt32Binario(menor);
        GravarInt32Binario(maior);
    }
}

void CNativeOut::FinalizarJanelaVersao() {
    GravarTag(TAG_FIM_JANELA);
    if (modoTexto_)
        GravarLinha(plat::FormatarC("%d", static_cast<int>(MarcaFimJanela)));
    else
        GravarInt32Binario(MarcaFimJanela);
}

void CNativeOut::FinalizarArquivo() {
    if (!Aberto() || finalizado_) return;
    GravarTag(TAG_FIM_ARQUIVO);
    if (modoTexto_) GravarLinha("EOF");
    // Set after the end tag is written, because Gravar drops everything once it is true.
    finalizado_ = true;
}
