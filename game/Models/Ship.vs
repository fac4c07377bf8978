// The demo ship's vertex shader: the scene's first light on every part, plus the part's
// emissive colour scaled by fGlow (set by the scene script).
float4x4 matWorld;
float4x4 matViewProj;
float4 vLightDir;
float4 vLightDiffuse;
float4 vLightAmbient;
float4 vMtrlDiffuse;
float4 vMtrlAmbient;
float4 vMtrlEmissive;
float fGlow = 0;

struct VS_OUTPUT
{
    float4 Pos : POSITION;
    float4 Diff : COLOR0;
};

VS_OUTPUT Main(float4 Pos : POSITION, float3 Normal : NORMAL)
{
    VS_OUTPUT o;
    o.Pos = mul(mul(Pos, matWorld), matViewProj);
    float3 n = normalize(mul(Normal, (float3x3)matWorld));
    float ndl = max(0, dot(n, -normalize(vLightDir.xyz)));
    o.Diff = saturate(vMtrlAmbient * vLightAmbient + vMtrlDiffuse * vLightDiffuse * ndl + vMtrlEmissive * fGlow);
    o.Diff.a = 1;
    return o;
}
