// The tool form's keyed data exchange: commands pass texts and byte arrays in and out by key,
// so they never reach into the form's edits. No units are converted and no number is parsed
// here: an edit takes exactly the text given and gives back exactly the text it holds.
#include "F_Ferramentas.h"
#include "F_FerramentasNomes.h"

#include "Ui.h"

#include <cstring>

namespace {

// Keys that move an edit's text in and out.
struct SChaveEdit {
    const char* definir;
    const char* obter;
    const char* edit;
};
constexpr SChaveEdit kChavesEdit[] = {
    {"PRO_A", "GET_PRO_A", "Edt_Area"},
    {"PRO_E", "GET_PRO_E", "Edt_ModuloElasticidade"},
    {"PRO_I", "GET_PRO_I", "Edt_MomentoDeInercia"},
    {"PRO_IY", "GET_PRO_IY", "Edt_Iy"},
    {"PRO_IZ", "GET_PRO_IZ", "Edt_Iz"},
    {"PRO_G", "GET_PRO_G", "Edt_G"},
    {"PRO_NI", "GET_PRO_NI", "ed_ni"},
    {"PRO_DELTAT", "GET_PRO_DELTAT", "ed_deltat"},
    {"NSR_RI", "GET_NSR_RI", "Edit1"},
    {"NSR_RJ", "GET_NSR_RJ", "Edit2"},
    {"CRD_X", "GET_CRD_X", "Edt_X"},
    {"CRD_Y", "GET_CRD_Y", "Edt_Y"},
    {"CRD_Z", "GET_CRD_Z", "Edt_Z"},
    {"CC_FX", "GET_CC_FX", "Edt_FX"},
    {"CC_FY", "GET_CC_FY", "Edt_FY"},
    {"CC_FZ", "GET_CC_FZ", "Edt_FZ"},
    {"CC_MX", "GET_CC_MX", "Edt_MX"},
    {"CC_MY", "GET_CC_MY", "Edt_MY"},
    {"CC_MZ", "GET_CC_MZ", "Edt_MZ"},
    {"SET_CD_QI", "GET_CD_QI", "Edt_F0"},
    {"SET_CD_QF", "GET_CD_QF", "Edt_F1"},
};

// Direction radios with the sum of the two letters of their text and the GET_CD_EIXO digit.
struct SDirecao {
    const char* radio;
    int soma;
    const char* codigo;
};
constexpr SDirecao kDirecoes[] = {
    {"rb_ly", 'l' + 'y', "2"}, {"rb_lz", 'l' + 'z', "3"}, {"rb_gx", 'g' + 'x', "5"},
    {"rb_gy", 'g' + 'y', "6"}, {"rb_gz", 'g' + 'z', "7"}, {"rb_gg", 'g' + 'g', "8"},
};

const char* const kDesconI[6] = {"CB_ix", "CB_iy", "CB_iz", "CB_gix", "CB_giy", "CB_giz"};
const char* const kDesconJ[6] = {"CB_jx", "CB_jy", "CB_jz", "CB_gjx", "CB_gjy", "CB_gjz"};

// The caller's text: up to its NUL, never past the buffer.
std::string_view TextoDe(const char* valor, std::size_t tamanho) {
    if (!valor) return {};
    return {valor, strnlen(valor, tamanho)};
}

// A text with its NUL, cut to fit the buffer.
void Copiar(std::string_view texto, char* valor, std::size_t tamanho) {
    if (!valor || tamanho == 0) return;
    const std::size_t n = std::min(texto.size(), tamanho - 1);
    std::memcpy(valor, texto.data(), n);
    valor[n] = '\0';
}

// Byte i of an array argument; a byte beyond the buffer counts as 0.
unsigned char Byte(const char* valor, std::size_t tamanho, std::size_t i) {
    return valor && i < tamanho ? static_cast<unsigned char>(valor[i]) : 0;
}

} // namespace

std::optional<float> TFrm_Ferramentas::ValorExato(std::string_view chave) const {
    for (const SChaveEdit& k : kChavesEdit) {
        if (chave != k.obter) continue;
        const auto e = exatos_.find(std::string_view(k.edit));
        if (e == exatos_.end() || Controle(k.edit).Texto != e->second.first) return std::nullopt;
        return e->second.second;
    }
    return std::nullopt;
}

void TFrm_Ferramentas::TrocarDados(std::string_view chave, char* valor, std::size_t tamanho) {
    const std::string_view texto = TextoDe(valor, tamanho);
    for (const SChaveEdit& k : kChavesEdit) {
        if (chave == k.definir) {
            Controle(k.edit).Texto = texto;
            exatos_.erase(std::string(k.edit));
            return;
        }
        if (chave == k.obter) {
            Copiar(Controle(k.edit).Texto, valor, tamanho);
            return;
        }
    }

    if (chave == "SET_DIM") {
        // All boxes take their bytes first and the consistency rule runs once after: ticking
        // them one by one would let a master still ticked from the previous run tick again
        // boxes that the flags leave off.
        const auto& caixas = CaixasRelatorio();
        for (std::size_t tag = 0; tag < caixas.size(); ++tag)
            Controle(caixas[tag]).Marcado = Byte(valor, tamanho, tag) != 0;
        ValidarOpcoesRelatorio(0);
    } else if (chave == "GET_DIM") {
        const auto& caixas = CaixasRelatorio();
        for (std::size_t tag = 0; tag < caixas.size() && valor && tag < tamanho; ++tag)
            valor[tag] = Controle(caixas[tag]).Marcado ? 1 : 0;
    } else if (chave == "PRO_TIPO") {
        SelecionarTipoBarra(LerInteiroInicial(texto));
    } else if (chave == "GET_PRO_TIPO") {
        Copiar(std::to_string(TipoBarraSelecionado()), valor, tamanho);
    } else if (chave == "PRO_BETA" || chave == "PRO_LBAR" || chave == "GET_PRO_BETA") {
        // accepted; nothing to set or answer
    } else if (chave == "SET_CD_EIXO") {
        // The sum of the two first codes, as signed bytes; a missing character counts as 0.
        const int c0 = texto.size() > 0 ? static_cast<signed char>(texto[0]) : 0;
        const int c1 = texto.size() > 1 ? static_cast<signed char>(texto[1]) : 0;
        for (const SDirecao& d : kDirecoes)
            if (d.soma == c0 + c1) Marcar(d.radio, true);
    } else if (chave == "GET_CD_EIXO") {
        for (const SDirecao& d : kDirecoes)
            if (Controle(d.radio).Marcado) {
                Copiar(d.codigo, valor, tamanho);
                break;
            }
    } else if (chave == "SET_CD_TIPO") {
        SelecionarFormaCarga(LerInteiroInicial(texto));
    } else if (chave == "GET_CD_TIPO") {
        std::string numero = "0";
        for (int i = 1; i <= 6; ++i)
            if (Controle("Img_Tipo" + std::to_string(i)).Visivel) {
                numero = std::to_string(i);
                break;
            }
        Copiar(numero, valor, tamanho);
    } else if (chave == "SET_TIPO_CARREGAMENTO") {
        Marcar(texto == "forca" ? "rb_for" : "rb_mom", true);
    } else if (chave == "GET_TIPO_CARREGAMENTO") {
        Copiar(Controle("rb_for").Marcado ? "1" : "0", valor, tamanho);
    } else if (chave == "SET_DESCON_HABILITADOS") {
        for (std::size_t d = 0; d < 6; ++d) {
            const bool ligado = Byte(valor, tamanho, d) != 0;
            Controle(kDesconI[d]).Habilitado = ligado;
            Controle(kDesconJ[d]).Habilitado = ligado;
        }
        for (std::size_t d = 0; d < 6; ++d)
            Controle("Label" + std::to_string(4 + d)).Habilitado = Controle(kDesconI[d]).Habilitado;
    } else if (chave == "SET_DESCON_ESTADOS") {
        for (std::size_t i = 0; i < 12; ++i) {
            SControle& c = Controle(i < 6 ? kDesconI[i] : kDesconJ[i - 6]);
            c.Marcado = c.Habilitado && (Byte(valor, tamanho, i) & 1) != 0;
        }
    } else if (chave == "GET_DESCON_ESTADOS") {
        for (std::size_t i = 0; i < 12 && valor && i < tamanho; ++i)
            valor[i] = Controle(i < 6 ? kDesconI[i] : kDesconJ[i - 6]).Marcado ? 1 : 0;
    }
}

void TFrm_Ferramentas::TrocarDadosVinculos(std::string_view chave, char* valor, std::size_t tamanho) {
    const std::string_view texto = TextoDe(valor, tamanho);
    if (chave.find("SET_") != std::string_view::npos) {
        if (chave.substr(0, 10) == "SET_VINC_R") {
            if (chave.size() < 11 || chave[10] < '0' || chave[10] > '5') return;
            const int d = chave[10] - '0';
            Controle(kMolas[d]).Texto = Controle(kCaixasVinculo[d]).Marcado ? std::string("1.0") : std::string(texto);
        } else if (chave.substr(0, 11) == "SET_VINC_SD") {
            const std::int32_t d = LerInteiroInicial(chave.substr(11));
            if (d >= 0 && d <= 5) Controle(kCedimentos[d]).Texto = texto;
        }
    } else if (chave.find("GET_") != std::string_view::npos) {
        if (chave.substr(0, 10) == "GET_VINC_R") {
            const std::int32_t d = LerInteiroInicial(chave.substr(10));
            if (d >= 0 && d <= 5)
                Copiar(Controle(kMolas[d]).Texto, valor, tamanho);
            else
                plat::Ui().MostrarMensagem("Erro: Get Vínculo RX não disponível");
        } else if (chave.substr(0, 11) == "GET_VINC_SD") {
            const std::int32_t d = LerInteiroInicial(chave.substr(11));
            if (d >= 0 && d <= 5)
                Copiar(Controle(kCedimentos[d]).Texto, valor, tamanho);
            else
                plat::Ui().MostrarMensagem("Erro: Get Vínculo SD não disponível");
        }
    }
}
